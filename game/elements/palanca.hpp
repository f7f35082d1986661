#pragma once
// A lever: every time the ball enters its trigger area it flips, plays its handle's clip and
// tells the elements hanging under it which way to go.
#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class Palanca : public eng::Component {
  public:
    bool activa = false;
    // Names the lever in its level; nothing reads it.
    std::int32_t numeroPalanca = 0;

    void on_trigger_enter(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<Palanca>& c);
};

}  // namespace game
