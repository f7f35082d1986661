#pragma once
// The start screen: on a first launch it waits for the terms to be accepted; afterwards it passes
// straight on to the first tutorial or the world map. Its buttons go to play or to the map.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace game {

class ControladorInicio : public eng::Component {
  public:
    eng::Ref<eng::Object> panelTerminosYCondiciones;
    eng::Ref<eng::Object> botonOpciones;
    std::int32_t ultimoNivelSuperado = 0;
    std::string direccionTerminos = "https://saltarin.example/terminos";
    std::string direccionPrivacidad = "https://saltarin.example/privacidad";

    void awake() override;

    void AceptarTerminosYCondiciones();
    void TerminosYCondicionesClickado();
    void PoliticaPrivacidadClickado();
    void PulsaBotonCargarMapa();
    void CargarNivel();

    static void describe(eng::ClassBuilder<ControladorInicio>& c);

  private:
    void RutaTutorial();
};

}  // namespace game
