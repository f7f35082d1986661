#pragma once
// A platform that hangs still (kinematic body) until the ball lands on it, and drops a second
// later; a weapon or a saw smashes it at any time.
#include "engine/core/component.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

class PlataformaCaeToque : public eng::Component {
  public:
    // Filled at start-up from the platform's own object.
    eng::Ref<eng::RigidBody> rb2d;
    eng::TemplateRef explosion;

    static constexpr float kRetrasoCaida = 1.0f;

    void start() override;
    void on_collision_begin(const eng::Contact& contact) override;
    void on_trigger_enter(const eng::Contact& contact) override;

    // Run only as the delayed call "PlataformaCae".
    void PlataformaCae();

    static void describe(eng::ClassBuilder<PlataformaCaeToque>& c);
};

}  // namespace game
