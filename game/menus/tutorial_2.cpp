#include "game/menus/tutorial_2.hpp"

#include "engine/core/runtime.hpp"
#include "game/level/controlador_juego.hpp"

namespace game {

namespace {

// The level controller of this scene. Every component of a scene exists, with its values set,
// before the first creation step runs, so it is found here whichever of the two is created
// first: the flag is set before the controller's start-up reads it in any file order.
ControladorJuego* controlador(eng::Runtime& rt) {
    if (ControladorJuego* live = ControladorJuego::sharedInstance.get()) return live;
    return rt.find_component<ControladorJuego>();
}

}  // namespace

void Tutorial_2::awake() {
    if (ControladorJuego* c = controlador(runtime()))
        c->tutorialActivo = true;
    else
        runtime().log().error("Tutorial_2: no level controller in scene '" +
                              runtime().scene_name() + "'");
}

void Tutorial_2::QuitarTutorialNivel2() {
    if (eng::Object* panel = panelTutorial2.get()) panel->set_shown(false);
    if (ControladorJuego* c = controlador(runtime())) c->ActivarCuentaAtras();
}

void Tutorial_2::describe(eng::ClassBuilder<Tutorial_2>& c) {
    c.field("panelTutorial2", &Tutorial_2::panelTutorial2)
        .op("QuitarTutorialNivel2", &Tutorial_2::QuitarTutorialNivel2);
}

}  // namespace game
