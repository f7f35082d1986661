#pragma once
// A platform that makes the ball 0.75 times its size at each touch while it is over 0.35 across.
#include "engine/core/component.hpp"

namespace game {

class PlataformaDisminuir : public eng::Component {
  public:
    // The ball's scale as read at the last shrinking touch, z set to 1.
    eng::Vec3 tamanoActual;

    static constexpr float kLimite = 0.35f;
    static constexpr float kFactor = 0.75f;

    void on_collision_begin(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<PlataformaDisminuir>& c);
};

}  // namespace game
