/*
 * Registers the world map's controller and level button with the engine, each under its own class
 * name as a string.
 */
#include "game/menus/map_components.hpp"

#include "game/menus/controlador_boton_nivel_mapa_niveles.hpp"
#include "game/menus/controlador_mapa_niveles.hpp"

namespace game {

void register_map_components() {
    eng::register_described<ControladorMapaNiveles>("ControladorMapaNiveles");
    eng::register_described<ControladorBotonNivelMapaNiveles>("ControladorBotonNivelMapaNiveles");
}

}  // namespace game
