#include "game/menus/tutorial_1.hpp"

#include "engine/core/runtime.hpp"
#include "game/menus/escenas.hpp"

namespace game {

namespace {

void show(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->set_shown(shown);
}

void show(const eng::Ref<eng::Text>& label, bool shown) {
    if (eng::Text* t = label.get()) t->object().set_shown(shown);
}

}  // namespace

void Tutorial_1::start() {
    show(panelSuperior, false);
}

void Tutorial_1::MostrarBotones(bool shown) {
    for (const ObjRef* b : {&boton1, &boton2, &boton3, &boton4}) show(*b, shown);
}

void Tutorial_1::BotonSiguiente() {
    switch (estadoTutorial) {
        case 0:
            show(textoTutorial_1, false);
            show(textoTutorial_2, true);
            MostrarBotones(true);
            estadoTutorial = 1;
            break;
        case 1:
            show(textoTutorial_2, false);
            show(textoTutorial_3, true);
            show(flechaMovimientos, true);
            MostrarBotones(false);
            show(panelSuperior, true);
            estadoTutorial = 2;
            break;
        case 2:
            show(textoTutorial_3, false);
            show(textoTutorial_4, true);
            show(flechaMovimientos, false);
            estadoTutorial = 3;
            break;
        case 3:
            // The load is taken at the end of the frame, so the key is always written with it.
            CargarEscena(runtime(), "1");
            runtime().store().set_int("TutorialVisto", 1);
            break;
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
