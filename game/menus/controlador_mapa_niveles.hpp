#pragma once
// The world map: shows one of three worlds with its panel of level buttons and star counter,
// pages between worlds, and runs the small shop whose videos pay coins or a key.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/text.hpp"

namespace game {

class ControladorMapaNiveles : public eng::Component {
  public:
    using ObjRef = eng::Ref<eng::Object>;
    using TextRef = eng::Ref<eng::Text>;

    ObjRef fondoMundo_1;
    ObjRef panelMundo_1;
    ObjRef fondoMundo_2;
    ObjRef panelMundo_2;
    ObjRef fondoMundo_3;
    ObjRef panelMundo_3;
    ObjRef panelTienda;
    ObjRef botonSiguienteMundo1;
    ObjRef botonSiguienteMundo2;
    ObjRef botonSiguienteMundo3;
    std::int32_t mundoActual = 1;
    std::int32_t ultimoNivelSuperado = 0;
    std::int32_t ultimoNivelSuperadoMas1 = 0;

    static inline eng::Ref<ControladorMapaNiveles> sharedInstance;

    TextRef contenedorEstrellasText_1;
    TextRef contenedorEstrellasText_2;
    TextRef contenedorEstrellasText_3;
    TextRef numeroMonedasTiendaTxt;
    TextRef numeroLlavesTiendaTxt;
    std::string rellenoContadorEstrellas;
    // The way back to the start scene; hidden when there is no start scene to go to.
    ObjRef botonVolver;

    static constexpr const char* kEscenaInicio = "Inicio";
    static constexpr std::int32_t kTipoVideoMonedas = 7;
    static constexpr std::int32_t kTipoVideoLlave = 8;
    static constexpr std::int32_t kMonedasVideo = 30;

    void awake() override;
    void start() override;

    void CargarMundoInicial();
    void SiguienteMundo();
    void AnteriorMundo();
    void AbrirTienda();
    void CerrarTienda();
    void VerVideoPorMonedasDesdeNivelMapa();
    void VerVideoPor1LlaveDesdeNivelMapa();
    void VideoVistoMonedasDesdeNivelMapa();
    void VideoVisto1LlaveDesdeNivelMapa();
    void VolverInicio();

    // The world the map opens on for a furthest level passed and a star total.
    static std::int32_t MundoInicial(std::int32_t ultimoNivel, std::int32_t estrellasTotales);

    static void describe(eng::ClassBuilder<ControladorMapaNiveles>& c);

  private:
    void MostrarMundo(std::int32_t mundo);
    void RellenarContador(std::int32_t mundo);
};

}  // namespace game
