#pragma once
// The saw: bursts into sparks where it cuts an enemy. The enemy's removal is the enemy's own
// reaction.
#include "engine/core/component.hpp"

namespace game {

class ControladorSierra : public eng::Component {
  public:
    eng::TemplateRef explosion5Prefab;

    void on_trigger_enter(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<ControladorSierra>& c);
};

}  // namespace game
