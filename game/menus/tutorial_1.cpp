/*
 * Runs the tutorial as a small state machine: estadoTutorial counts the steps done, and each press
 * of the next button hides the old step's objects, shows the new ones and moves the count on.
 * Presses one to three lead to texts 2, 3 and 4; the fourth leaves the scene.
 */
#include "game/menus/tutorial_1.hpp"

#include "engine/core/runtime.hpp"
#include "game/menus/escenas.hpp"
#include "game/menus/mostrar.hpp"

namespace game {

void Tutorial_1::start() {
    // The top panel stays out of sight until the second press brings it in.
    Mostrar(panelSuperior, false);
}

void Tutorial_1::MostrarBotones(bool shown) {
    // The list holds pointers, so the loop reaches the four members themselves without copying
    // their references.
    for (const ObjRef* b : {&boton1, &boton2, &boton3, &boton4}) Mostrar(*b, shown);
}

void Tutorial_1::BotonSiguiente() {
    switch (estadoTutorial) {
        case 0:
            Mostrar(textoTutorial_1, false);
            Mostrar(textoTutorial_2, true);
            MostrarBotones(true);
            estadoTutorial = 1;
            break;
        case 1:
            Mostrar(textoTutorial_2, false);
            Mostrar(textoTutorial_3, true);
            Mostrar(flechaMovimientos, true);
            // The jump buttons belong to text 2 only and make way for the arrow and the top panel.
            MostrarBotones(false);
            Mostrar(panelSuperior, true);
            estadoTutorial = 2;
            break;
        case 2:
            Mostrar(textoTutorial_3, false);
            Mostrar(textoTutorial_4, true);
            Mostrar(flechaMovimientos, false);
            estadoTutorial = 3;
            break;
        case 3:
            // The load is taken at the end of the frame, so the key is always written with it.
            CargarEscena(runtime(), "1");
            runtime().store().set_int("TutorialVisto", 1);
            break;
        // Any other value of estadoTutorial makes the press do nothing.
        default:
            break;
    }
}

void Tutorial_1::describe(eng::ClassBuilder<Tutorial_1>& c) {
    using C = Tutorial_1;
    c.field("panelSuperior", &C::panelSuperior)
        .field("panelTutorial", &C::panelTutorial)
        .field("boton1", &C::boton1)
        .field("boton2", &C::boton2)
        .field("boton3", &C::boton3)
        .field("boton4", &C::boton4)
        .field("flechaMovimientos", &C::flechaMovimientos)
        .field("textoTutorial_1", &C::textoTutorial_1)
        .field("textoTutorial_2", &C::textoTutorial_2)
        .field("textoTutorial_3", &C::textoTutorial_3)
        .field("textoTutorial_4", &C::textoTutorial_4)
        .field("estadoTutorial", &C::estadoTutorial)
        .op("BotonSiguiente", &C::BotonSiguiente);
}

}  // namespace game
