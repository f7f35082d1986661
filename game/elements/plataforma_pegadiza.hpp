#pragma once
// A sticky platform: whatever runs into it loses its speed at that moment.
#include "engine/core/component.hpp"

namespace game {

class PlataformaPegadiza : public eng::Component {
  public:
    void on_collision_begin(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<PlataformaPegadiza>& c);
};

}  // namespace game
