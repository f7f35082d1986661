#include "game/elements/controlador_enemigo.hpp"

#include "engine/core/runtime.hpp"
#include "game/elements/reaccion_golpe.hpp"
#include "game/level/controlador_juego.hpp"

namespace game {

void ControladorEnemigo::on_trigger_enter(const eng::Contact& contact) {
    if (!RompeElementos(contact.other_tag) || !EnAreaPropia(contact)) return;
    // The last enemy starts the victory here, before its explosion appears.
    if (ControladorJuego* juego = ControladorJuego::sharedInstance.get()) juego->RestarEnemigo();
    eng::Object& own = object();
    // Gone at the end of the frame: its position still holds for the explosion, and it hears
    // no further contacts meanwhile, so it is counted off once.
    runtime().destroy(&own);
    CrearEfecto(runtime(), explosion, own.position());
}

void ControladorEnemigo::describe(eng::ClassBuilder<ControladorEnemigo>& c) {
    c.field("explosion", &ControladorEnemigo::explosion);
}

}  // namespace game
