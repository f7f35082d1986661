#pragma once
// The rating and share prompts: their panels' answers, recorded in "Rateado" and "Compartido",
// and the store listing page opened to rate the game.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace game {

class Ratear : public eng::Component {
  public:
    using ObjRef = eng::Ref<eng::Object>;

    ObjRef panelNoGusta;
    ObjRef textoPreguntar;
    ObjRef botonSi;
    ObjRef botonNo;
    ObjRef botonOkNo;
    ObjRef botonMasTarde;
    ObjRef panelRatear;
    ObjRef panelCompartir;
    static inline eng::Ref<Ratear> sharedInstance;
    std::string direccionTienda = "https://saltarin.example/tienda";

    void awake() override;

    void OnClickRateUs();
    void RatearPanel();
    void noRatear();
    void CerrarPanelDiceNoOK();
    void MasTarde();
    void compartirPanel();
    void compartirPanelMasTarde();
    void compartirPanelNO();
    void Compartir();

    static void describe(eng::ClassBuilder<Ratear>& c);

  private:
    void Rateado(std::int32_t respuesta);
    void Compartido(std::int32_t respuesta);
};

}  // namespace game
