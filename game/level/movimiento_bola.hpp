#pragma once
// The player's ball: turns jump presses into impulses, spends moves, limits chained jumps, caps
// its speed, eases the play zoom, toggles the map view; its contact side reacts to what it meets.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"

namespace game {

class CamaraControlador;

class MovimientoBola : public eng::Component {
  public:
    static inline eng::Ref<MovimientoBola> sharedInstance;

    eng::Ref<eng::RigidBody> rb2d;
    float maxSpeed = 6.0f;
    float fuerza = 1.75f;
    std::int32_t numeroSaltosRealizado = 0;
    eng::Ref<eng::Camera> camara;
    bool partidaEnMarcha = false;
    bool modoMapa = false;
    bool puedeSaltar = true;
    bool tocandoSuelo = false;
    bool invencible = false;
    eng::Ref<CamaraControlador> cameraFollow;
    float zoom = 7.0f;
    eng::Vec3 posicionCamaraInicial;
    eng::Vec3 posicionCamaraPreMapa;
    bool vistaMapa = false;
    float sizeCamaraInicial = 0.0f;
    float sizeCamaraPreMapa = 0.0f;
    eng::Ref<eng::Object> botonArribaIzq, botonArribaDch, botonAbajoIzq, botonAbajoDch;
    eng::Ref<eng::Object> botonPause;
    eng::Ref<eng::Object> fondo1, fondo2, fondo3, fondo4, fondo5, fondo6;
    eng::TemplateRef explosion_2_Prefab, explosion_3_Prefab, explosion_4_Prefab, explosion_5_Prefab,
        explosion_6_Prefab;
    bool zoomInZoomInPlay = false;
    float zoomSpeedZoomInPlay = 0.0f;
    float waitTimeZoomInPlay = 0.0f;
    float waitCounter = 0.0f;

    static constexpr int kSaltosMaximos = 3;
    static constexpr float kVelocidadLenta = 6.0f;
    static constexpr float kSizeZoomOut = 9.0f;
    static constexpr float kVelocidadMaxStandar = 10.0f;
    // Contacts: a breakable block needs this relative speed to break; a hit reverses the ball
    // by this factor (the speed cap trims it at the next step) and protects it from saws for a
    // moment; effects live briefly, the hit's a little longer.
    static constexpr float kVelocidadRomperBloque = 8.0f;
    static constexpr float kFactorGolpe = -60.0f;
    static constexpr float kDuracionInvencible = 0.25f;
    static constexpr float kVidaEfectoGolpe = 1.0f;
    static constexpr float kVidaEfectoPremio = 0.5f;

    void awake() override;
    void start() override;
    void fixed_update(float dt) override;
    void late_update(float dt) override;
    void on_collision_begin(const eng::Contact& contact) override;
    void on_collision_end(const eng::Contact& contact) override;
    void on_trigger_enter(const eng::Contact& contact) override;

    void MoverBolaArribaIquierda();
    void MoverBolaArribaDerecha();
    void MoverBolaAbajoIquierda();
    void MoverBolaAbajoDerecha();
    void VerMapa();
    void ReiniciarContadorSaltos();
    void ReiniciarContadorSaltosContraArma();
    void SubirVelocidadMax(float velocidad);
    void BajarVelocidadMax(float velocidad);
    void PonerVelocidadMaxAlStandar(float velocidad);
    void PararPartida();
    void ReanudarPartida();
    void MoverBola(eng::Vec2 posicion);
    void QuitarInvencibilidad();
    void AnimacionChocarPinchos();
    void AnimacionCogerEstrella(eng::Vec2 posicionEstrella);
    void AnimacionCogerMoneda(eng::Vec2 posicionMoneda);
    void AnimacionCogerCorazon(eng::Vec2 posicionCorazon);
    void AnimacionCogerLlave(eng::Vec2 posicionLlave);
    void AnimacionAbrirCofre(eng::Vec2 posicionCofre);

    // The jump buttons, hidden or shown as a group in the order down-right, down-left, up-right,
    // up-left.
    void MostrarBotonesSalto(bool mostrar);

    static void describe(eng::ClassBuilder<MovimientoBola>& c);

  private:
    void Saltar(eng::Vec2 impulso);
    void ZoomOut();
    void MostrarVistaJuego(bool mostrar);
    void Efecto(const eng::TemplateRef& plantilla, eng::Vec3 posicion, float vida);
    void Golpe();
    void Rebote(eng::Object* tierra);
    void Cofre(eng::Object* cofre);
    void MasMovimientos(eng::Object* premio);
};

}  // namespace game
