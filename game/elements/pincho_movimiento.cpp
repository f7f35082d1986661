/*
 * Alternates rest and travel: once tiempo passes tiempoEspera, each physics step moves the object
 * toward the waypoint. Arrival sends the waypoint to the other end and zeroes tiempo, which starts
 * the next rest; tiempo keeps growing during travel, so the wait test stays passed.
 */
#include "game/elements/pincho_movimiento.hpp"

#include "game/elements/recorrido.hpp"

namespace game {

void PinchoMovimiento::start() {
    IniciarRecorrido(object(), target, start_, end);
}

void PinchoMovimiento::fixed_update(float dt) {
    tiempo += dt;
    if (tiempo <= tiempoEspera) return;
    eng::Object* t = target.get();
    if (!t) return;
    object().set_position(PasoHacia(object().position(), t->position(), speed * dt));
    if (CambiarDestinoAlLlegar(object(), *t, start_, end)) tiempo = 0.0f;
}

void PinchoMovimiento::describe(eng::ClassBuilder<PinchoMovimiento>& c) {
    using C = PinchoMovimiento;
    c.field("target", &C::target)
        .field("speed", &C::speed)
        .field("tiempoEspera", &C::tiempoEspera)
        .field("tiempo", &C::tiempo)
        .field("start", &C::start_)
        .field("end", &C::end);
}

}  // namespace game
