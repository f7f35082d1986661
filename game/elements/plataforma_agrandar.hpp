#pragma once
// A platform that makes the ball 1.2 times bigger at each touch while it is under 1.8 across.
#include "engine/core/component.hpp"

namespace game {

class PlataformaAgrandar : public eng::Component {
  public:
    // The ball's scale as read at the last growing touch, z set to 1.
    eng::Vec3 tamanoActual;

    static constexpr float kLimite = 1.8f;
    static constexpr float kFactor = 1.2f;

    void on_collision_begin(const eng::Contact& contact) override;

    static void describe(eng::ClassBuilder<PlataformaAgrandar>& c);
};

}  // namespace game
