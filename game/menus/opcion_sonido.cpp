/*
 * Keeps the options icon in line with the sound manager: the state lives in AudioActivo, and this
 * component stores none of its own. It is drawn at start and after each switch.
 */
#include "game/menus/opcion_sonido.hpp"

#include "engine/core/runtime.hpp"
#include "game/audio/sound_manager.hpp"

namespace game {

void OpcionSonido::start() {
    Mostrar();
}

void OpcionSonido::Alternar() {
    SoundManager* sonido = SoundManager::sharedInstance.get();
    if (!sonido) {
        runtime().log().error("OpcionSonido: no sound manager in scene '" + runtime().scene_name() +
                              "'");
        return;
    }
    if (sonido->AudioActivo)
        sonido->AudioOff();
    else
        sonido->AudioOn();
    Mostrar();
}

void OpcionSonido::Mostrar() {
    // Read afresh from the manager, so the icon follows its real state; with no manager it shows
    // the "on" picture.
    const SoundManager* sonido = SoundManager::sharedInstance.get();
    if (eng::Image* i = icono.get())
        i->set_picture(!sonido || sonido->AudioActivo ? iconoOn : iconoOff);
}

void OpcionSonido::describe(eng::ClassBuilder<OpcionSonido>& c) {
    using C = OpcionSonido;
    c.field("icono", &C::icono)
        .field("iconoOn", &C::iconoOn)
        .field("iconoOff", &C::iconoOff)
        .op("Alternar", &C::Alternar);
}

}  // namespace game
