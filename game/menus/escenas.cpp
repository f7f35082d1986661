/*
 * Guards the menus' ways out: a scene is loaded only after it is known to exist, a launch address
 * wins over the scene's own, and a page is opened only when a browser service is present.
 */
#include "game/menus/escenas.hpp"

#include "engine/core/runtime.hpp"
#include "engine/platform/browser.hpp"

namespace game {

void CargarEscena(eng::Runtime& rt, const std::string& escena,
                  std::initializer_list<const char*> refugios) {
    if (rt.scene_exists(escena)) {
        rt.load_scene(escena);
        return;
    }
    std::string ninguno;
    for (const char* refugio : refugios) {
        // A fallback equal to the missing scene is skipped, as it has just been found absent.
        if (escena != refugio && rt.scene_exists(refugio)) {
            rt.log().warning("scene '" + escena + "' does not exist: going to '" + refugio + "'");
            rt.load_scene(refugio);
            return;
        }
        // Leaves the last quote open for the final message to close: fallbacks A and B give ", nor
        // 'A' nor 'B'".
        ninguno += (ninguno.empty() ? ", nor '" : "' nor '") + std::string(refugio);
    }
    rt.log().error("scene '" + escena + "' does not exist" + ninguno +
                   (ninguno.empty() ? "" : "'") + ": staying in '" + rt.scene_name() + "'");
}

std::string Direccion(const eng::Runtime& rt, std::string Direcciones::*campo,
                      const std::string& porEscena) {
    const Direcciones* dadas = rt.service<Direcciones>();
    return dadas && !(dadas->*campo).empty() ? dadas->*campo : porEscena;
}

void AbrirPagina(eng::Runtime& rt, std::string_view direccion) {
    eng::Browser* browser = rt.service<eng::Browser>();
    if (!browser) {
        rt.log().error("no browser: '" + std::string(direccion) + "' not opened");
        return;
    }
    browser->open(direccion);
}

}  // namespace game
