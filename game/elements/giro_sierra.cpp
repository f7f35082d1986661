/*
 * Turns the object by velocidadGiro * dt per update; 0.5 s at -360 gives half a turn.
 */
#include "game/elements/giro_sierra.hpp"

namespace game {

void GiroSierra::update(float dt) {
    object().rotate(velocidadGiro * dt);
}

void GiroSierra::describe(eng::ClassBuilder<GiroSierra>& c) {
    c.field("velocidadGiro", &GiroSierra::velocidadGiro);
}

}  // namespace game
