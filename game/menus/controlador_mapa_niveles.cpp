/*
 * Drives the world map from stored progress: awake picks the opening world from the furthest level
 * and the star total, and start draws it. Paging changes mundoActual and redraws through
 * MostrarMundo and RellenarContador, which keep the visible panels and the counter in step with
 * it. The shop reads and writes the coin and key balances in the store; asking for a video and
 * paying its reward are separate calls.
 */
#include "game/menus/controlador_mapa_niveles.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/pedir_video.hpp"

namespace game {

namespace {

// The three helpers here skip a reference that resolves to nothing, so a scene may leave such a
// field unset.
void show(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->set_shown(shown);
}

void write(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get()) t->set_text(text);
}

// Needs both the object and a Button on it, and changes only whether it can be pressed, not
// whether it is seen.
void interactable(const eng::Ref<eng::Object>& o, bool value) {
    if (eng::Object* obj = o.get())
        if (eng::Button* b = obj->get<eng::Button>()) b->set_interactable(value);
}

}  // namespace

// The star limits are the targets RellenarContador prints for worlds 1 and 2. They matter only on
// the last level of a world: with level 10 passed, 26 stars stay in world 1 and 27 open world 2;
// with level 11 passed the stars are no longer looked at.
std::int32_t ControladorMapaNiveles::MundoInicial(std::int32_t u, std::int32_t estrellas) {
    if (u <= 9) return 1;
    if (u == 10) return estrellas >= 27 ? 2 : 1;
    if (u <= 19) return 2;
    if (u == 20) return estrellas >= 55 ? 3 : 2;
    // Past level 29 the last world is the one with the player's levels.
    return 3;
}

void ControladorMapaNiveles::awake() {
    eng::claim_single_instance(sharedInstance, this);
    eng::Store& store = runtime().store();
    ultimoNivelSuperado = store.get_int("UltimoNivelSuperado", 1);
    ultimoNivelSuperadoMas1 = ultimoNivelSuperado + 1;
    // Replaces whatever mundoActual the scene set, and must happen before start, which draws the
    // world it names.
    mundoActual = MundoInicial(ultimoNivelSuperado, store.get_int("EstrellasTotales", 0));
}

void ControladorMapaNiveles::start() {
    // Without a start scene VolverInicio would do nothing, so the button is hidden rather than
    // left dead.
    show(botonVolver, runtime().scene_exists(kEscenaInicio));
    CargarMundoInicial();
}

// Sets all six objects on each call, so the world shown before needs no separate hiding. A number
// outside 1 to 3, such as 0, hides every world.
void ControladorMapaNiveles::MostrarMundo(std::int32_t mundo) {
    show(fondoMundo_1, mundo == 1);
    show(panelMundo_1, mundo == 1);
    show(fondoMundo_2, mundo == 2);
    show(panelMundo_2, mundo == 2);
    show(fondoMundo_3, mundo == 3);
    show(panelMundo_3, mundo == 3);
}

// The stored total covers the whole game and is not split by world: 30 stars read "30 / 55" in
// world 2 and "30 / 84" in world 3.
void ControladorMapaNiveles::RellenarContador(std::int32_t mundo) {
    static constexpr const char* kMetas[] = {" / 27", " / 55", " / 84"};
    const TextRef* labels[] = {&contenedorEstrellasText_1, &contenedorEstrellasText_2,
                               &contenedorEstrellasText_3};
    // Guards both array lookups below, which use mundo - 1 as the index.
    if (mundo < 1 || mundo > 3) return;
    rellenoContadorEstrellas =
        std::to_string(runtime().store().get_int("EstrellasTotales", 0)) + kMetas[mundo - 1];
    write(*labels[mundo - 1], rellenoContadorEstrellas);
}

void ControladorMapaNiveles::CargarMundoInicial() {
    // Outside 1 to 3 nothing is touched, so the scene's own visibility stays as it was.
    if (mundoActual < 1 || mundoActual > 3) return;
    MostrarMundo(mundoActual);
    RellenarContador(mundoActual);
}

void ControladorMapaNiveles::SiguienteMundo() {
    switch (mundoActual) {
        case 1:
        case 2:
            // Raised first, because both calls below draw the world mundoActual names.
            ++mundoActual;
            MostrarMundo(mundoActual);
            RellenarContador(mundoActual);
            break;
        // mundoActual stays 3 here, so a later AnteriorMundo still leads to world 2.
        case 3:
            // The scene offers no next button in the last world; this keeps the rule for any
            // other caller.
            MostrarMundo(0);
            break;
        default:
            break;
    }
}

// World 1 has nothing before it and falls to the default, which leaves the map unchanged.
void ControladorMapaNiveles::AnteriorMundo() {
    switch (mundoActual) {
        case 2:
            MostrarMundo(1);
            mundoActual = 1;
            interactable(botonSiguienteMundo1, true);
            interactable(botonSiguienteMundo2, false);
            RellenarContador(1);
            break;
        case 3:
            MostrarMundo(2);
            interactable(botonSiguienteMundo1, true);
            interactable(botonSiguienteMundo2, true);
            RellenarContador(2);
            mundoActual = 2;
            break;
        default:
            break;
    }
}

// Both balances are read again at each opening, so coins or keys changed elsewhere since the last
// one are shown.
void ControladorMapaNiveles::AbrirTienda() {
    show(panelTienda, true);
    eng::Store& store = runtime().store();
    write(numeroMonedasTiendaTxt, std::to_string(store.get_int("Monedas", 0)));
    write(numeroLlavesTiendaTxt, std::to_string(store.get_int("Llaves", 0)));
}

void ControladorMapaNiveles::CerrarTienda() {
    show(panelTienda, false);
}

// Only asks for the video, passing the kind that stands for coins; the balance changes in
// VideoVistoMonedasDesdeNivelMapa.
void ControladorMapaNiveles::VerVideoPorMonedasDesdeNivelMapa() {
    PedirVideo(runtime(), kTipoVideoMonedas);
}

void ControladorMapaNiveles::VerVideoPor1LlaveDesdeNivelMapa() {
    PedirVideo(runtime(), kTipoVideoLlave);
}

// Each call pays once more, so it must run once per video watched. A missing balance counts as 0:
// the first video leaves 30, and 45 coins become 75. The label is rewritten because the shop may
// be open at the time.
void ControladorMapaNiveles::VideoVistoMonedasDesdeNivelMapa() {
    eng::Store& store = runtime().store();
    std::int32_t c = store.get_int("Monedas", 0) + kMonedasVideo;
    store.set_int("Monedas", c);
    write(numeroMonedasTiendaTxt, std::to_string(c));
}

// Pays a single key in the same way, from a missing balance of 0 to 1.
void ControladorMapaNiveles::VideoVisto1LlaveDesdeNivelMapa() {
    eng::Store& store = runtime().store();
    std::int32_t k = store.get_int("Llaves", 0) + 1;
    store.set_int("Llaves", k);
    write(numeroLlavesTiendaTxt, std::to_string(k));
}

void ControladorMapaNiveles::VolverInicio() {
    // Checked again here, since this is also bound as an operation and can be called while the
    // button is hidden.
    if (runtime().scene_exists(kEscenaInicio)) runtime().load_scene(kEscenaInicio);
}

void ControladorMapaNiveles::describe(eng::ClassBuilder<ControladorMapaNiveles>& c) {
    using C = ControladorMapaNiveles;
    c.field("fondoMundo_1", &C::fondoMundo_1)
        .field("panelMundo_1", &C::panelMundo_1)
        .field("fondoMundo_2", &C::fondoMundo_2)
        .field("panelMundo_2", &C::panelMundo_2)
        .field("fondoMundo_3", &C::fondoMundo_3)
        .field("panelMundo_3", &C::panelMundo_3)
        .field("panelTienda", &C::panelTienda)
        .field("botonSiguienteMundo1", &C::botonSiguienteMundo1)
        .field("botonSiguienteMundo2", &C::botonSiguienteMundo2)
        .field("botonSiguienteMundo3", &C::botonSiguienteMundo3)
        .field("mundoActual", &C::mundoActual)
        .field("ultimoNivelSuperado", &C::ultimoNivelSuperado)
        .field("ultimoNivelSuperadoMas1", &C::ultimoNivelSuperadoMas1)
        .field("contenedorEstrellasText_1", &C::contenedorEstrellasText_1)
        .field("contenedorEstrellasText_2", &C::contenedorEstrellasText_2)
        .field("contenedorEstrellasText_3", &C::contenedorEstrellasText_3)
        .field("numeroMonedasTiendaTxt", &C::numeroMonedasTiendaTxt)
        .field("numeroLlavesTiendaTxt", &C::numeroLlavesTiendaTxt)
        .field("rellenoContadorEstrellas", &C::rellenoContadorEstrellas)
        .field("botonVolver", &C::botonVolver)
        .op("CargarMundoInicial", &C::CargarMundoInicial)
        .op("SiguienteMundo", &C::SiguienteMundo)
        .op("AnteriorMundo", &C::AnteriorMundo)
        .op("AbrirTienda", &C::AbrirTienda)
        .op("CerrarTienda", &C::CerrarTienda)
        .op("VerVideoPorMonedasDesdeNivelMapa", &C::VerVideoPorMonedasDesdeNivelMapa)
        .op("VerVideoPor1LlaveDesdeNivelMapa", &C::VerVideoPor1LlaveDesdeNivelMapa)
        .op("VideoVistoMonedasDesdeNivelMapa", &C::VideoVistoMonedasDesdeNivelMapa)
        .op("VideoVisto1LlaveDesdeNivelMapa", &C::VideoVisto1LlaveDesdeNivelMapa)
        .op("VolverInicio", &C::VolverInicio);
}

}  // namespace game
