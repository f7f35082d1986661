/*
 * Registers the level-element components with the engine, each under a text name equal to its
 * class name. The registration function is the single entry point here, and it pulls in the header
 * of every class it lists because the template needs the complete type.
 */
#include "game/elements/element_components.hpp"

#include "game/elements/bloque_dinamico.hpp"
#include "game/elements/bloque_rompible.hpp"
#include "game/elements/controlador_enemigo.hpp"
#include "game/elements/controlador_sierra.hpp"
#include "game/elements/dibujar_target.hpp"
#include "game/elements/efecto_explosion.hpp"
#include "game/elements/giro_sierra.hpp"
#include "game/elements/movimiento_elemento_con_palanca.hpp"
#include "game/elements/movimiento_plataformas.hpp"
#include "game/elements/ojo_enemigo.hpp"
#include "game/elements/palanca.hpp"
#include "game/elements/palo_giratorio.hpp"
#include "game/elements/pincho_movimiento.hpp"
#include "game/elements/plataforma_agrandar.hpp"
#include "game/elements/plataforma_cae_toque.hpp"
#include "game/elements/plataforma_disminuir.hpp"
#include "game/elements/plataforma_pegadiza.hpp"
#include "game/elements/tierra_rebota.hpp"

namespace game {

using eng::register_described;

// A new element class needs both its include above and a line here. The text is what other code
// uses to find a component by class name, so changing a string without changing those who use it
// breaks the match even though everything still compiles. Each class supplies its own describe
// function.
void register_element_components() {
    register_described<PinchoMovimiento>("PinchoMovimiento");
    register_described<MovimientoPlataformas>("MovimientoPlataformas");
    register_described<MovimientoElementoConPalanca>("MovimientoElementoConPalanca");
    register_described<Palanca>("Palanca");
    register_described<PaloGiratorio>("PaloGiratorio");
    register_described<DibujarTarget>("DibujarTarget");
    register_described<PlataformaCaeToque>("PlataformaCaeToque");
    register_described<PlataformaAgrandar>("PlataformaAgrandar");
    register_described<PlataformaDisminuir>("PlataformaDisminuir");
    register_described<PlataformaPegadiza>("PlataformaPegadiza");
    register_described<BloqueDinamico>("BloqueDinamico");
    register_described<BloqueRompible>("BloqueRompible");
    register_described<ControladorEnemigo>("ControladorEnemigo");
    register_described<ControladorSierra>("ControladorSierra");
    register_described<TierraRebota>("TierraRebota");
    register_described<GiroSierra>("GiroSierra");
    register_described<OjoEnemigo>("OjoEnemigo");
    register_described<EfectoExplosion>("EfectoExplosion");
}

}  // namespace game
