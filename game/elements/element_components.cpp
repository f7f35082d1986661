#include "game/elements/element_components.hpp"

#include "game/elements/bloque_dinamico.hpp"
#include "game/elements/bloque_rompible.hpp"
#include "game/elements/controlador_enemigo.hpp"
#include "game/elements/controlador_sierra.hpp"
#include "game/elements/efecto_explosion.hpp"
#include "game/elements/giro_sierra.hpp"
#include "game/elements/ojo_enemigo.hpp"
#include "game/elements/plataforma_agrandar.hpp"
#include "game/elements/plataforma_cae_toque.hpp"
#include "game/elements/plataforma_disminuir.hpp"
#include "game/elements/plataforma_pegadiza.hpp"
#include "game/elements/tierra_rebota.hpp"

namespace game {

namespace {

template <class C>
void add(const char* name) {
    auto builder = eng::Registry::instance().add<C>(name);
    C::describe(builder);
}

}  // namespace

void register_element_components() {
    add<PlataformaCaeToque>("PlataformaCaeToque");
    add<PlataformaAgrandar>("PlataformaAgrandar");
    add<PlataformaDisminuir>("PlataformaDisminuir");
    add<PlataformaPegadiza>("PlataformaPegadiza");
    add<BloqueDinamico>("BloqueDinamico");
    add<BloqueRompible>("BloqueRompible");
    add<ControladorEnemigo>("ControladorEnemigo");
    add<ControladorSierra>("ControladorSierra");
    add<TierraRebota>("TierraRebota");
    add<GiroSierra>("GiroSierra");
    add<OjoEnemigo>("OjoEnemigo");
    add<EfectoExplosion>("EfectoExplosion");
}

}  // namespace game
