/*
 * Registers the level components by name and makes sure the run's level table exists.
 * create_run_objects first looks for a live table, then instantiates the boot template, runs the
 * pending starts and looks again, so success means a table was really found and not merely that
 * the template loaded.
 */
#include "game/level/level_components.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "game/level/ajustes_nivel.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/lista_niveles.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/level/texto_cuenta_atras.hpp"

namespace game {

using eng::register_described;

void register_level_components() {
    register_described<ListaNiveles>("ListaNiveles");
    register_described<MovimientoBola>("MovimientoBola");
    register_described<ControladorJuego>("ControladorJuego");
    register_described<AjustesNivel>("AjustesNivel");
    register_described<TextoCuentaAtras>("TextoCuentaAtras");
}

bool create_run_objects(eng::Runtime& runtime) {
    auto ours = [&runtime] {
        ListaNiveles* live = ListaNiveles::sharedInstance.get();
        // The shared reference is static, so the runtime is compared too: a table living in
        // another runtime does not count as this one's.
        return live && &live->runtime() == &runtime;
    };
    if (ours()) return true;
    std::string error;
    eng::TemplateRef boot = runtime.loader().template_named("boot", error);
    if (!boot) {
        runtime.log().error("run objects not created: " + error);
        return false;
    }
    runtime.instantiate(boot, {});
    runtime.run_pending_starts();
    if (ours()) return true;
    runtime.log().error("the boot template holds no level table");
    return false;
}

}  // namespace game
