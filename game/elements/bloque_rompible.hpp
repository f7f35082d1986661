#pragma once
// A brick block: smashed by weapons and saws (the ball breaks it by a hard hit on its own side).
#include "engine/core/component.hpp"

namespace game {

class BloqueRompible : public eng::Component {
  public:
    eng::TemplateRef explosion;

    void on_trigger_enter(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<BloqueRompible>& c);
};

}  // namespace game
