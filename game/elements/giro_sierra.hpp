#pragma once
// Spins the saw's blade picture so a resting saw still reads as dangerous. The blade is a child
// of the saw's body, so the turning never fights the physics.
#include "engine/core/component.hpp"

namespace game {

class GiroSierra : public eng::Component {
  public:
    // Degrees per second; negative turns clockwise.
    float velocidadGiro = -360.0f;

    void update(float dt) override;

    static void describe(eng::ClassBuilder<GiroSierra>& c);
};

}  // namespace game
