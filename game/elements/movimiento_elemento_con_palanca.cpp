/*
 * Walks the object between two points recorded at start-up, with the lever's flag picking the goal
 * on each physics step. Start-up records no ends when no target is set, so the step then leaves
 * the object where it is.
 */
#include "game/elements/movimiento_elemento_con_palanca.hpp"

#include "game/elements/recorrido.hpp"

namespace game {

void MovimientoElementoConPalanca::start() {
    IniciarRecorrido(object(), target, start_, end);
}

void MovimientoElementoConPalanca::fixed_update(float dt) {
    if (!target) return;
    eng::Object& self = object();
    self.set_position(PasoHacia(self.position(), palancaActivada ? end : start_, speed * dt));
}

void MovimientoElementoConPalanca::describe(eng::ClassBuilder<MovimientoElementoConPalanca>& c) {
    using C = MovimientoElementoConPalanca;
    c.field("target", &C::target)
        .field("speed", &C::speed)
        .field("palancaActivada", &C::palancaActivada)
        .field("start", &C::start_)
        .field("end", &C::end);
}

}  // namespace game
