#pragma once
// The chest's lid: the picture shows the chest open once its box collider has been switched off
// (the ball opened it with a key).
#include <string>

#include "engine/core/component.hpp"

namespace game {

class TapaCofre : public eng::Component {
  public:
    std::string cerrado = "chest_closed";
    std::string abierto = "chest_open";

    void update(float dt) override;

    static void describe(eng::ClassBuilder<TapaCofre>& c);
};

}  // namespace game
