/*
 * Turns the object by speed * dt times the axis's z share: axis (0, 3, 4) turns at 0.8 of speed.
 */
#include "game/elements/palo_giratorio.hpp"

namespace game {

void PaloGiratorio::fixed_update(float dt) {
    const float length = rotation.length();
    // A zero axis would divide by zero below.
    if (length == 0.0f) return;
    object().rotate(speed * dt * (rotation.z / length));
}

void PaloGiratorio::describe(eng::ClassBuilder<PaloGiratorio>& c) {
    c.field("speed", &PaloGiratorio::speed).field("rotation", &PaloGiratorio::rotation);
}

}  // namespace game
