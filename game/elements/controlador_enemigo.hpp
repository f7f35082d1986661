#pragma once
// The enemy: a weapon or a saw reaching it counts it off with the level controller, removes it
// and leaves its explosion behind.
#include "engine/core/component.hpp"

namespace game {

class ControladorEnemigo : public eng::Component {
  public:
    eng::TemplateRef explosion;

    void on_trigger_enter(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<ControladorEnemigo>& c);
};

}  // namespace game
