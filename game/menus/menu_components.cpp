/*
 * Registers the start screen, both tutorials, the rating prompts and the sound option with the
 * engine. Each string matches its class name, so a renamed class needs its string considered too.
 */
#include "game/menus/menu_components.hpp"

#include "engine/core/registry.hpp"
#include "game/menus/controlador_inicio.hpp"
#include "game/menus/opcion_sonido.hpp"
#include "game/menus/ratear.hpp"
#include "game/menus/tutorial_1.hpp"
#include "game/menus/tutorial_2.hpp"

namespace game {

using eng::register_described;

void register_menu_components() {
    register_described<ControladorInicio>("ControladorInicio");
    register_described<Tutorial_1>("Tutorial_1");
    register_described<Tutorial_2>("Tutorial_2");
    register_described<Ratear>("Ratear");
    register_described<OpcionSonido>("OpcionSonido");
}

}  // namespace game
