/*
 * Gathers the game's registration functions, one per area, into a single call, which
 * register_all_components makes after registering the engine's own components. A new area has to
 * be added here to be registered with the rest.
 */
#include "game/registration.hpp"

#include "game/ads/ads_controller.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/elements/element_components.hpp"
#include "game/level/camara_controlador.hpp"
#include "game/level/level_components.hpp"
#include "game/menus/map_components.hpp"
#include "game/menus/menu_components.hpp"
#include "game/pickups/flotar.hpp"

namespace game {

void register_components() {
    register_audio_components();
    register_ads_components();
    register_camera_components();
    register_level_components();
    register_element_components();
    register_pickup_components();
    register_map_components();
    register_menu_components();
}

}  // namespace game
