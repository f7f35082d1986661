/*
 * Animates a burst from the scale and opacity it had at start-up, using the elapsed share of its
 * duration.
 */
#include "game/elements/efecto_explosion.hpp"

#include <algorithm>

#include "engine/render/sprite.hpp"

namespace game {

void EfectoExplosion::start() {
    escalaInicial_ = object().local_scale();
    if (const auto* sprite = object().get<eng::Sprite>()) alfaInicial_ = sprite->tint.a;
}

void EfectoExplosion::update(float dt) {
    tiempo_ += dt;
    // Halfway through the default 0.5 seconds k is 0.5, so the scale is 1.4 times the initial one
    // and opacity is half. A duration of zero or less jumps straight to the end.
    float k = duracion > 0.0f ? std::clamp(tiempo_ / duracion, 0.0f, 1.0f) : 1.0f;
    float grow = 1.0f + (escalaFinal - 1.0f) * k;
    object().set_local_scale({escalaInicial_.x * grow, escalaInicial_.y * grow, escalaInicial_.z});
    if (auto* sprite = object().get<eng::Sprite>()) sprite->tint.a = alfaInicial_ * (1.0f - k);
}

void EfectoExplosion::describe(eng::ClassBuilder<EfectoExplosion>& c) {
    c.field("duracion", &EfectoExplosion::duracion)
        .field("escalaFinal", &EfectoExplosion::escalaFinal);
}

}  // namespace game
