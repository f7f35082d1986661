#pragma once
// A crate: smashed by weapons and saws.
#include "engine/core/component.hpp"

namespace game {

class BloqueDinamico : public eng::Component {
  public:
    eng::TemplateRef explosion;

    void on_trigger_enter(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<BloqueDinamico>& c);
};

}  // namespace game
