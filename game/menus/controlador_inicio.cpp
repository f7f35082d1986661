/*
 * Routes the player from the start screen by two stored flags: JuegoIniciado decides whether the
 * screen waits at all, TutorialVisto whether the way leads to the tutorial or past it. The launch
 * check, the accept button and the map button share RutaTutorial, while CargarNivel makes the
 * tutorial check itself before going to a level.
 */
#include "game/menus/controlador_inicio.hpp"

#include "engine/core/runtime.hpp"
#include "game/menus/escenas.hpp"

namespace game {

void ControladorInicio::awake() {
    eng::Store& store = runtime().store();
    if (store.get_int("JuegoIniciado") == 1) {
        RutaTutorial();
        return;
    }
    // Runs at each awake until JuegoIniciado is 1, so the 2 is written again on every launch
    // before acceptance and left alone afterwards.
    store.set_int("CorazonesIniciales", 2);
}

void ControladorInicio::RutaTutorial() {
    CargarEscena(runtime(), runtime().store().get_int("TutorialVisto", 0) == 0
                                ? kEscenaTutorial1
                                : kEscenaMapaNiveles);
}

void ControladorInicio::AceptarTerminosYCondiciones() {
    // Stored before routing, so the next awake finds it and skips the wait.
    runtime().store().set_int("JuegoIniciado", 1);
    RutaTutorial();
}

void ControladorInicio::TerminosYCondicionesClickado() {
    AbrirPagina(runtime(), Direccion(runtime(), &Direcciones::terminos, direccionTerminos));
}

void ControladorInicio::PoliticaPrivacidadClickado() {
    AbrirPagina(runtime(), Direccion(runtime(), &Direcciones::privacidad, direccionPrivacidad));
}

void ControladorInicio::PulsaBotonCargarMapa() {
    RutaTutorial();
}

void ControladorInicio::CargarNivel() {
    eng::Store& store = runtime().store();
    if (store.get_int("TutorialVisto", 0) == 0) {
        CargarEscena(runtime(), kEscenaTutorial1);
        return;
    }
    // A stored 4 asks for scene "5". The sum is made in 64 bits, so the largest 32-bit value
    // cannot overflow.
    ultimoNivelSuperado = store.get_int("UltimoNivelSuperado", 0);
    // Past the last level built there is nothing to play: CargarEscena goes to the map.
    CargarEscena(runtime(), std::to_string(std::int64_t(ultimoNivelSuperado) + 1));
}

void ControladorInicio::describe(eng::ClassBuilder<ControladorInicio>& c) {
    using C = ControladorInicio;
    c.field("panelTerminosYCondiciones", &C::panelTerminosYCondiciones)
        .field("botonOpciones", &C::botonOpciones)
        .field("ultimoNivelSuperado", &C::ultimoNivelSuperado)
        .field("direccionTerminos", &C::direccionTerminos)
        .field("direccionPrivacidad", &C::direccionPrivacidad)
        .op("AceptarTerminosYCondiciones", &C::AceptarTerminosYCondiciones)
        .op("TerminosYCondicionesClickado", &C::TerminosYCondicionesClickado)
        .op("PoliticaPrivacidadClickado", &C::PoliticaPrivacidadClickado)
        .op("PulsaBotonCargarMapa", &C::PulsaBotonCargarMapa)
        .op("CargarNivel", &C::CargarNivel);
}

}  // namespace game
