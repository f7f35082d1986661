/*
 * Records the player's answers to the rating and share prompts in the store and hides or swaps the
 * panels to match. Rateado holds 0 for later, 1 once the store page has been asked for and 2 for a
 * no; Compartido holds 0 for later and 1 otherwise.
 */
#include "game/menus/ratear.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"
#include "game/menus/escenas.hpp"
#include "game/menus/mostrar.hpp"

namespace game {

void Ratear::awake() {
    eng::claim_single_instance(sharedInstance, this);
}

void Ratear::Rateado(std::int32_t respuesta) {
    runtime().store().set_int("Rateado", respuesta);
}

void Ratear::Compartido(std::int32_t respuesta) {
    runtime().store().set_int("Compartido", respuesta);
}

void Ratear::OnClickRateUs() {
    AbrirPagina(runtime(), Direccion(runtime(), &Direcciones::tienda, direccionTienda));
    // AbrirPagina returns no result, so the 1 means the page was asked for, not that a rating was
    // given.
    Rateado(1);
}

void Ratear::RatearPanel() {
    OnClickRateUs();
    Rateado(1);
    Mostrar(panelRatear, false);
}

// Keeps panelRatear open and swaps the question and its three buttons for the reply and its OK
// button, which CerrarPanelDiceNoOK then closes.
void Ratear::noRatear() {
    Mostrar(panelNoGusta, true);
    Mostrar(botonOkNo, true);
    Mostrar(textoPreguntar, false);
    Mostrar(botonSi, false);
    Mostrar(botonNo, false);
    Mostrar(botonMasTarde, false);
    Rateado(2);
}

// Writes nothing, so the 2 stored by noRatear stands.
void Ratear::CerrarPanelDiceNoOK() {
    Mostrar(panelRatear, false);
}

void Ratear::MasTarde() {
    Rateado(0);
    Mostrar(panelRatear, false);
}

void Ratear::compartirPanel() {
    Compartido(1);
    Mostrar(panelCompartir, false);
}

void Ratear::compartirPanelMasTarde() {
    Compartido(0);
    Mostrar(panelCompartir, false);
}

// Stores the same 1 as compartirPanel, so Compartido tells an answered prompt from a postponed
// one, not a yes from a no.
void Ratear::compartirPanelNO() {
    Compartido(1);
    Mostrar(panelCompartir, false);
}

// Nothing to share yet: no scene binds a button to it.
void Ratear::Compartir() {}

void Ratear::describe(eng::ClassBuilder<Ratear>& c) {
    using C = Ratear;
    c.field("panelNoGusta", &C::panelNoGusta)
        .field("textoPreguntar", &C::textoPreguntar)
        .field("botonSi", &C::botonSi)
        .field("botonNo", &C::botonNo)
        .field("botonOkNo", &C::botonOkNo)
        .field("botonMasTarde", &C::botonMasTarde)
        .field("panelRatear", &C::panelRatear)
        .field("panelCompartir", &C::panelCompartir)
        .field("direccionTienda", &C::direccionTienda)
        .op("OnClickRateUs", &C::OnClickRateUs)
        .op("RatearPanel", &C::RatearPanel)
        .op("noRatear", &C::noRatear)
        .op("CerrarPanelDiceNoOK", &C::CerrarPanelDiceNoOK)
        .op("MasTarde", &C::MasTarde)
        .op("compartirPanel", &C::compartirPanel)
        .op("compartirPanelMasTarde", &C::compartirPanelMasTarde)
        .op("compartirPanelNO", &C::compartirPanelNO)
        .op("Compartir", &C::Compartir);
}

}  // namespace game
