#include "game/elements/movimiento_plataformas.hpp"

#include "game/elements/recorrido.hpp"

namespace game {

void MovimientoPlataformas::start() {
    IniciarRecorrido(object(), target, start_, end);
}

void MovimientoPlataformas::fixed_update(float dt) {
    time += dt;
    eng::Object* t = target.get();
    if (!t) return;
    if (time > tiempoEmpezar)
        object().set_position(PasoHacia(object().position(), t->position(), speed * dt));
    // The waypoint keeps its watch while the platform waits: one standing on it flips it.
    CambiarDestinoAlLlegar(object(), *t, start_, end);
}

void MovimientoPlataformas::describe(eng::ClassBuilder<MovimientoPlataformas>& c) {
    using C = MovimientoPlataformas;
    c.field("target", &C::target)
        .field("speed", &C::speed)
        .field("tiempoEmpezar", &C::tiempoEmpezar)
        .field("time", &C::time)
        .field("start", &C::start_)
        .field("end", &C::end);
}

}  // namespace game
