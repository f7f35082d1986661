/*
 * Moves a picture along a sine around its resting place, and registers the pickup components.
 */
#include "game/pickups/flotar.hpp"

#include <cmath>
#include <numbers>

#include "game/pickups/tapa_cofre.hpp"

namespace game {

void Flotar::start() {
    reposo_ = object().local_position();
    // Neighbours placed side by side get different phases from where they stand.
    tiempo_ = (desfase + 0.37f * object().position().x) * periodo;
}

// The height is added to the stored rest, not to the current position, so errors do not build up.
// A quarter period gives the full altura.
void Flotar::update(float dt) {
    // A zero period would divide by zero below.
    if (periodo <= 0.0f) return;
    tiempo_ = std::fmod(tiempo_ + dt, periodo);
    float y = altura * std::sin(2.0f * std::numbers::pi_v<float> * tiempo_ / periodo);
    object().set_local_position({reposo_.x, reposo_.y + y, reposo_.z});
}

void Flotar::describe(eng::ClassBuilder<Flotar>& c) {
    c.field("altura", &Flotar::altura)
        .field("periodo", &Flotar::periodo)
        .field("desfase", &Flotar::desfase);
}

void register_pickup_components() {
    eng::register_described<Flotar>("Flotar");
    eng::register_described<TapaCofre>("TapaCofre");
}

}  // namespace game
