/*
 * Aims the object from its own position at the shared ball on each late update: a ball at offset
 * (1, 1) gives 45 degrees. Without a ball, the last angle stays.
 */
#include "game/elements/ojo_enemigo.hpp"

#include <cmath>

#include "game/level/movimiento_bola.hpp"

namespace game {

void OjoEnemigo::late_update(float) {
    MovimientoBola* bola = MovimientoBola::sharedInstance.get();
    if (!bola) return;
    eng::Vec2 to = bola->object().position().xy() - object().position().xy();
    // Closer than 0.001 units there is no usable direction.
    if (to.length_squared() < 1e-6f) return;
    // The pupil of the picture looks along +x.
    object().set_rotation(std::atan2(to.y, to.x) / eng::kDegToRad);
}

void OjoEnemigo::describe(eng::ClassBuilder<OjoEnemigo>&) {}

}  // namespace game
