#pragma once
// The level controller: owns every counter of the level in play, keeps the top panel in step,
// runs the start countdown and begins the end of the level (victory or defeat).
#include <cstdint>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class ControladorJuego : public eng::Component {
  public:
    using ObjRef = eng::Ref<eng::Object>;
    using AnimRef = eng::Ref<eng::Animator>;
    using ImageRef = eng::Ref<eng::Image>;
    using TextRef = eng::Ref<eng::Text>;

    static inline eng::Ref<ControladorJuego> sharedInstance;

    ObjRef panelVictoria;
    ObjRef panelDerrota;
    AnimRef estrella1, estrella2, estrella3;
    AnimRef corazon1, corazon2, corazon3, corazon4, corazon5;
    ImageRef imagenEstrellasPanelVictoria;
    ObjRef panelPause;
    ObjRef panelSuperior;
    ObjRef panelCuentaAtras;
    ImageRef corazon1_Pause, corazon2_Pause, corazon3_Pause, corazon4_Pause, corazon5_Pause;
    ImageRef botonSonidoOn, botonSonidoOff;
    ObjRef botonVideoPremioFinalVictoria;
    ObjRef panelTienda;
    ObjRef cofrePanelSuperior;
    ObjRef cofre1PanelVictoria;
    ObjRef panelCofres;
    eng::TemplateRef explosion_8_Prefab;
    ObjRef panelRatear;
    TextRef numeroMonedasTxt;
    TextRef numeroLlavesTxt;
    TextRef numeroMovimientosTxt;
    TextRef textoMonedasPause;
    TextRef textoLlavesPause, textoMovimientosPause;
    TextRef premioMonedasVictoriaTxt, premioLlaveVictoriaTxt;
    // The victory's main button: "World map" after the last level.
    TextRef siguienteNivelVictoriaTxt;
    TextRef monedasVictoriaTxt, llavesVictoriaText;
    TextRef monedasTiendaTxt, llavesTiendaText;
    TextRef numeroCofrePanelSuperiorTxt;
    TextRef numeroMonedasPanelCofreTxt, numeroLlavesPanelCofreTxt;
    std::int32_t nivel = 0;
    std::int32_t movimientosIniciales = 0;
    std::int32_t movimientos = 0;
    std::int32_t numEstrellasCogidas = 0;
    std::int32_t numeroEnemigosInt = 0;
    std::int32_t vida = 0;
    std::int32_t numeroLlavesInt = 0;
    std::int32_t numeroMonedasInt = 0;
    std::int32_t cofresAbiertosNivel = 0;
    std::int32_t llavesAbiertosNivel = 0;
    std::int32_t numeroCofresCogidoint = 0;
    std::int32_t cofresAbiertosPanelVictoria = 0;
    std::int32_t numeroMonedasAzarCofre = 0;
    ObjRef cofre1;
    ObjRef llave1;
    // The pause menu's offers that are not always on sale: greyed out while not offered.
    eng::Ref<eng::Button> botonComprarCorazonPause, botonSaltarNivelPause;

  private:
    std::string s;
    bool cofresAbiertos = false;
    bool llaveCogidaNivel = false;
    std::int32_t premioLlavesFinalint = 0;
    std::int32_t premioMonedasFinalint = 0;

  public:
    bool tutorialActivo = false;

    static constexpr float kCuentaAtras = 5.0f;
    static constexpr float kRetrasoDerrota = 0.25f;
    static constexpr float kDuracionMuelle = 0.4f;
    static constexpr float kSubidaMuelle = 5.0f;
    // Where a level that cannot be played sends the player: the map, else the start scene.
    static constexpr const char* kEscenaMapa = "MapaNiveles";
    static constexpr const char* kEscenaInicio = "Inicio";

    void awake() override;
    void start() override;

    void ActivarCuentaAtras();
    void EmpezarPartida();
    void RestarMovimiento();
    void RestarVida();
    void RestarEnemigo();
    void MonedaCogida();
    void EstrellaCogida();
    void CorazonCogido();
    void LlaveCogida();
    void AnimacionMuelleSaltarin(eng::Object* muelleObj);
    void BajarVelocidadBola();
    void FinalPartidaVictoria();
    void FinalPartidaDerrota();
    void SonidoOn();
    void SonidoOff();
    void AbrirCofreVictoria(eng::Object* cofreAAbrir);
    void ContinuarDespuesAbrirCofre();
    void VerVideoX2CofreVictoria();
    void VideoVistoX2CofreVictoria();
    void BotonVerVideoPremioFinalVictoria();
    void VideoVistoPremioFinalVictoria();
    void RevivirDesdePanelDerrota();
    void VerVideoContinuarDesdeDerrota();
    void VideoVistoRevivirDesdeDerrota();
    void RevivirPorMonedas();
    void SiguienteNivel();
    void ReiniciarNivel();
    void IrAMenu();
    void VolverPorWIP();
    // The level-10 rating panel's answers: both go on to the level after 10.
    void RatearSi();
    void RatearNo();

    void PulsaPause();
    void ContinuarDesdePause();
    void Comprar1CorazonDesdePause();
    void ComprarMovimientosDesdePause();
    void ComprarSiguienteNivelDesdePause();
    void VerVideoPorMonedasDesdePause();
    void VerVideoPor1LlaveDesdePause();
    void VerVideoPorMonedasDesdeTienda();
    void VerVideoPor1LlaveDesdeTienda();
    void VideoVistoMonedasDesdePause();
    void VideoVisto1LlaveDesdePause();
    void VideoVistoMonedasDesdeTienda();
    void VideoVisto1LlaveDesdeTienda();
    void ReiniciarNivelDesdePause();
    void IrAMenuDesdePause();
    void AbrirTienda();
    void CerrarTienda();

    static constexpr std::int32_t kPrecioRevivir = 25;
    static constexpr std::int32_t kMovimientosRevivir = 10;
    // Coins found in a chest of the chest panel: from 75 to 149.
    static constexpr std::int32_t kMonedasCofreMin = 75;
    static constexpr std::int32_t kMonedasCofreMax = 149;
    // Rewarded-video kinds asked for from the level's end panels.
    static constexpr std::int32_t kVideoRevivir = 1;
    static constexpr std::int32_t kVideoPremioFinal = 4;
    static constexpr std::int32_t kVideoX2Cofre = 9;
    // The pause menu's prices and the level shop's videos.
    static constexpr std::int32_t kPrecioCorazon = 25;
    static constexpr std::int32_t kPrecioMovimientos = 25;
    static constexpr std::int32_t kMovimientosComprados = 10;
    static constexpr std::int32_t kPrecioSaltarNivel = 400;
    static constexpr std::int32_t kMonedasVideo = 30;
    static constexpr std::int32_t kVideoMonedasPause = 2;
    static constexpr std::int32_t kVideoLlavePause = 3;
    static constexpr std::int32_t kVideoMonedasTienda = 5;
    static constexpr std::int32_t kVideoLlaveTienda = 6;

    // The scene that follows level `nivel` with `estrellasTotales` stars in all.
    static std::string SiguienteEscena(std::int32_t nivel, std::int32_t estrellasTotales);

    // False when the level could not be given a move budget and an enemy count.
    bool NivelValido() const { return nivelValido_; }

    static void describe(eng::ClassBuilder<ControladorJuego>& c);

  private:
    bool LeerNivel();
    // The rule's next scene, or the map after the last level there is a scene for.
    std::string EscenaTrasVictoria() const;
    void Rechazar(const std::string& motivo);
    // Loads `escena`; one that does not exist lands on the map, else the start scene, else
    // nothing happens but an error in the log.
    void IrAEscena(const std::string& escena);
    // Nullptr when neither the map nor the start scene exists.
    const char* EscenaRefugio() const;
    void PedirVideo(std::int32_t tipo);
    void RevivirPasos();
    void SumarCorazonRevivir();
    // Shows heart icon `numero` (1 to 5) and fires "GanarCorazon" on it.
    void MostrarCorazonGanado(std::int32_t numero);
    void PonerPartidaEnMarcha(bool enMarcha);
    // Pause heart `numero` (1 to 5), as its own colours when `lleno`, else black.
    void TintarCorazonPause(std::int32_t numero, bool lleno);
    void GastarMonedas(std::int32_t precio);
    // A heart is on sale from 1 to 4 hearts, the skip on the next level to pass.
    void OfrecerComprasPause();
    bool EsSiguienteNivelAPasar() const;
    // A video's reward: 30 coins shown on the top panel and on `contadorPanel`; one key.
    void SumarMonedasVideo(const TextRef& contadorPanel);
    void SumarLlaveVideo();

    bool nivelValido_ = false;
    bool ganada_ = false;
};

}  // namespace game
