/*
 * The four jump methods feed Saltar, which spends a move, replaces the body's velocity with an
 * impulse and counts the jump; ReiniciarContadorSaltos clears that count. Physics steps clip the
 * speed to maxSpeed, while late updates time how long the ball has been slow and decide whether
 * ZoomOut may run. partidaEnMarcha gates that zoom and is switched together with the time scale by
 * VerMapa, PararPartida and ReanudarPartida. The body reference is filled in start, so code that
 * uses it checks it first.
 */
#include "game/level/movimiento_bola.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/level/camara_controlador.hpp"
#include "game/level/controlador_juego.hpp"

namespace game {

namespace {

// An unassigned or dead reference is skipped, so a scene may leave out some of the buttons or
// backgrounds.
void show(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->set_shown(shown);
}

}  // namespace

void MovimientoBola::awake() {
    eng::claim_single_instance(sharedInstance, this);
    // The main camera's position and size at this moment become the map view that VerMapa later
    // switches to.
    if (eng::Camera* cam = eng::Camera::main(runtime())) {
        posicionCamaraInicial = cam->object().position();
        sizeCamaraInicial = cam->size;
    }
    ReiniciarContadorSaltos();
}

void MovimientoBola::start() {
    rb2d = eng::ref_of(object().get<eng::RigidBody>());
    // Pausing and the map view set the scale to 0; setting it here starts the level at normal
    // speed whatever was left behind.
    runtime().set_time_scale(1.0f);
    if (CamaraControlador* rig = cameraFollow.get()) {
        // The rig may outlive neither the ball nor its body; both are read through references.
        eng::Ref<eng::RigidBody> body = rb2d;
        eng::Ref<MovimientoBola> self = eng::ref_of(this);
        rig->Setup(
            [body] {
                eng::RigidBody* b = body.get();
                // Without a body the rig is given the origin as its target.
                eng::Vec2 p = b ? b->position() : eng::Vec2{};
                return eng::Vec3{p.x, p.y, 0.0f};
            },
            [self] {
                MovimientoBola* ball = self.get();
                // The fallback equals the default of zoom in the header; change both together.
                return ball ? ball->zoom : 7.0f;
            });
    }
}

void MovimientoBola::Saltar(eng::Vec2 impulso) {
    // A refused jump returns before anything is spent, so it costs no move.
    if (!puedeSaltar) return;
    if (ControladorJuego* juego = ControladorJuego::sharedInstance.get()) juego->RestarMovimiento();
    if (eng::RigidBody* body = rb2d.get()) {
        // Clearing the velocity first gives every jump the same strength, whether the ball was
        // falling or rising.
        body->set_velocity({0.0f, 0.0f});
        body->add_impulse(impulso);
    }
    SoundManager::Play(&SoundManager::AudioSourceSaltar);
    // A jump made while touching something starts a new chain at 1 instead of adding to the old
    // count. From the ground the count goes 1, then 2 and 3 in the air; at 3 jumping is switched
    // off and the buttons disappear until a reset.
    if (tocandoSuelo) {
        numeroSaltosRealizado = 1;
        return;
    }
    ++numeroSaltosRealizado;
    if (numeroSaltosRealizado == kSaltosMaximos) {
        puedeSaltar = false;
        MostrarBotonesSalto(false);
    }
}

void MovimientoBola::MoverBolaArribaIquierda() {
    // With the default fuerza of 1.75 this is (-1.75, 2.45): upward jumps are steeper than they
    // are wide.
    Saltar({-fuerza, 1.4f * fuerza});
}
void MovimientoBola::MoverBolaArribaDerecha() {
    Saltar({fuerza, 1.4f * fuerza});
}
void MovimientoBola::MoverBolaAbajoIquierda() {
    // Downward jumps are the flatter ones: with fuerza at 1.75 the impulse is (-2.1875, -1.75).
    Saltar({-1.25f * fuerza, -fuerza});
}
void MovimientoBola::MoverBolaAbajoDerecha() {
    Saltar({1.25f * fuerza, -fuerza});
}

void MovimientoBola::MostrarBotonesSalto(bool mostrar) {
    show(botonAbajoDch, mostrar);
    show(botonAbajoIzq, mostrar);
    show(botonArribaDch, mostrar);
    show(botonArribaIzq, mostrar);
}

void MovimientoBola::ReiniciarContadorSaltos() {
    // While jumping is still allowed only the count is cleared. The buttons are shown again only
    // after Saltar had hidden them, so ordinary contacts leave their visibility alone.
    if (puedeSaltar) {
        numeroSaltosRealizado = 0;
        return;
    }
    puedeSaltar = true;
    numeroSaltosRealizado = 0;
    MostrarBotonesSalto(true);
}

void MovimientoBola::ReiniciarContadorSaltosContraArma() {
    ReiniciarContadorSaltos();
}

void MovimientoBola::fixed_update(float) {
    eng::RigidBody* body = rb2d.get();
    if (!body) return;
    eng::Vec2 v = body->velocity();
    float s = v.length();
    // Scaling both components keeps the direction: (12, 0) with a cap of 6 is multiplied by 0.5
    // and becomes (6, 0). With a cap of zero or more, the test above also rules out dividing by
    // zero.
    if (s > maxSpeed) body->set_velocity(v * (maxSpeed / s));
}

void MovimientoBola::late_update(float dt) {
    eng::RigidBody* body = rb2d.get();
    // A missing body counts as speed 0, and so as slow.
    float s = body ? body->velocity().length() : 0.0f;
    if (s < kVelocidadLenta) {
        waitCounter += dt;
        // Once the ball has been slow for longer than the wait, ZoomOut is no longer called and
        // the camera size is left alone. Until then the zoom-out goes on.
        if (waitCounter > waitTimeZoomInPlay) {
            zoomInZoomInPlay = true;
            return;
        }
        if (zoomInZoomInPlay) return;
        ZoomOut();
        return;
    }
    // One fast frame ends the zoom-in state and restarts the wait from zero.
    zoomInZoomInPlay = false;
    waitCounter = 0.0f;
    ZoomOut();
}

void MovimientoBola::ZoomOut() {
    // VerMapa clears this flag, which keeps the easing from altering the map view's camera size.
    if (!partidaEnMarcha) return;
    eng::Camera* cam = camara.get();
    if (!cam) return;
    float t = std::clamp(zoomSpeedZoomInPlay, 0.0f, 1.0f);
    // Each call covers a share t of the remaining distance: from size 7 with t at 0.1 the next
    // sizes are 7.2 and 7.38. The clamp on t prevents overshooting 9; at 0 the size stays as it
    // is.
    cam->size = cam->size + (kSizeZoomOut - cam->size) * t;
}

void MovimientoBola::MostrarVistaJuego(bool mostrar) {
    // The list holds pointers, so it refers to the member references without copying them.
    for (const auto* o : {&botonArribaIzq, &botonArribaDch, &botonAbajoIzq, &botonAbajoDch, &fondo1,
                          &fondo2, &fondo3, &fondo4, &fondo5, &fondo6, &botonPause})
        show(*o, mostrar);
}

void MovimientoBola::VerMapa() {
    eng::Camera* cam = eng::Camera::main(runtime());
    // vistaMapa tells which half of the toggle runs: the first call opens the map, the next closes
    // it.
    if (!vistaMapa) {
        partidaEnMarcha = false;
        modoMapa = true;
        runtime().set_time_scale(0.0f);
        if (cam) {
            // The play view has to be saved before the two lines below overwrite it, since closing
            // the map restores from these fields.
            sizeCamaraPreMapa = cam->size;
            posicionCamaraPreMapa = cam->object().position();
            cam->object().set_position(posicionCamaraInicial);
            cam->size = sizeCamaraInicial;
        }
        vistaMapa = true;
        MostrarVistaJuego(false);
        return;
    }
    // Closing the map sets play running at scale 1, whatever the two were when it was opened.
    partidaEnMarcha = true;
    modoMapa = false;
    runtime().set_time_scale(1.0f);
    if (cam) {
        cam->object().set_position(posicionCamaraPreMapa);
        cam->size = sizeCamaraPreMapa;
    }
    vistaMapa = false;
    MostrarVistaJuego(true);
}

void MovimientoBola::MoverBola(eng::Vec2 posicion) {
    eng::Camera* cam = eng::Camera::main(runtime());
    eng::RigidBody* body = rb2d.get();
    if (!cam || !body) return;
    eng::Vec3 target = cam->screen_to_world({posicion.x, posicion.y, 0.0f});
    eng::Vec2 d = target.xy() - body->position();
    float len = d.length();
    // The length test avoids dividing by zero when the target lies on the ball; the impulse is
    // then zero and the ball just stops.
    eng::Vec2 direction = len > 0.00001f ? d / len : eng::Vec2{};
    body->set_velocity({0.0f, 0.0f});
    // The impulse grows with distance. From (1, 1) to (4, 5) the length is 5 and the direction
    // (0.6, 0.8), so with fuerza at 1.75 the impulse is (5.25, 7). Unlike Saltar, this spends no
    // move and counts no jump.
    body->add_impulse(direction * (len * fuerza));
}

void MovimientoBola::SubirVelocidadMax(float velocidad) {
    maxSpeed += velocidad;
}
void MovimientoBola::BajarVelocidadMax(float velocidad) {
    maxSpeed -= velocidad;
}
void MovimientoBola::PonerVelocidadMaxAlStandar(float) {
    // The argument is ignored. The standard cap is 10, not the 6 that maxSpeed starts with.
    maxSpeed = kVelocidadMaxStandar;
}

// Stops time and the zoom-out but, unlike VerMapa, leaves the camera and the buttons untouched;
// ReanudarPartida is its counterpart.
void MovimientoBola::PararPartida() {
    partidaEnMarcha = false;
    runtime().set_time_scale(0.0f);
}

void MovimientoBola::ReanudarPartida() {
    partidaEnMarcha = true;
    runtime().set_time_scale(1.0f);
}

void MovimientoBola::describe(eng::ClassBuilder<MovimientoBola>& c) {
    using B = MovimientoBola;
    // The strings are the names by which fields and operations are reached from outside the class.
    // Golpe passes "QuitarInvencibilidad" to invoke as a string, so that operation and the call
    // must be renamed together.
    c.field("rb2d", &B::rb2d)
        .field("maxSpeed", &B::maxSpeed)
        .field("fuerza", &B::fuerza)
        .field("numeroSaltosRealizado", &B::numeroSaltosRealizado)
        .field("camara", &B::camara)
        .field("partidaEnMarcha", &B::partidaEnMarcha)
        .field("modoMapa", &B::modoMapa)
        .field("puedeSaltar", &B::puedeSaltar)
        .field("tocandoSuelo", &B::tocandoSuelo)
        .field("invencible", &B::invencible)
        .field("cameraFollow", &B::cameraFollow)
        // The zoom-in target is fixed: scenes can read it, not tune it.
        .property<float>(
            "zoom", [](const B& b) { return b.zoom; }, [](B&, const float&) {})
        .field("posicionCamaraInicial", &B::posicionCamaraInicial)
        .field("posicionCamaraPreMapa", &B::posicionCamaraPreMapa)
        .field("vistaMapa", &B::vistaMapa)
        .field("sizeCamaraInicial", &B::sizeCamaraInicial)
        .field("sizeCamaraPreMapa", &B::sizeCamaraPreMapa)
        .field("botonArribaIzq", &B::botonArribaIzq)
        .field("botonArribaDch", &B::botonArribaDch)
        .field("botonAbajoIzq", &B::botonAbajoIzq)
        .field("botonAbajoDch", &B::botonAbajoDch)
        .field("botonPause", &B::botonPause)
        .field("fondo1", &B::fondo1)
        .field("fondo2", &B::fondo2)
        .field("fondo3", &B::fondo3)
        .field("fondo4", &B::fondo4)
        .field("fondo5", &B::fondo5)
        .field("fondo6", &B::fondo6)
        .field("explosion_2_Prefab", &B::explosion_2_Prefab)
        .field("explosion_3_Prefab", &B::explosion_3_Prefab)
        .field("explosion_4_Prefab", &B::explosion_4_Prefab)
        .field("explosion_5_Prefab", &B::explosion_5_Prefab)
        .field("explosion_6_Prefab", &B::explosion_6_Prefab)
        .field("zoomInZoomInPlay", &B::zoomInZoomInPlay)
        .field("zoomSpeedZoomInPlay", &B::zoomSpeedZoomInPlay)
        .field("waitTimeZoomInPlay", &B::waitTimeZoomInPlay)
        .field("waitCounter", &B::waitCounter)
        .op("MoverBolaArribaIquierda", &B::MoverBolaArribaIquierda)
        .op("MoverBolaArribaDerecha", &B::MoverBolaArribaDerecha)
        .op("MoverBolaAbajoIquierda", &B::MoverBolaAbajoIquierda)
        .op("MoverBolaAbajoDerecha", &B::MoverBolaAbajoDerecha)
        .op("VerMapa", &B::VerMapa)
        .op("ReiniciarContadorSaltos", &B::ReiniciarContadorSaltos)
        .op("ReiniciarContadorSaltosContraArma", &B::ReiniciarContadorSaltosContraArma)
        .op("SubirVelocidadMax", &B::SubirVelocidadMax)
        .op("BajarVelocidadMax", &B::BajarVelocidadMax)
        .op("PonerVelocidadMaxAlStandar", &B::PonerVelocidadMaxAlStandar)
        .op("PararPartida", &B::PararPartida)
        .op("ReanudarPartida", &B::ReanudarPartida)
        .op("MoverBola", &B::MoverBola)
        .op("QuitarInvencibilidad", &B::QuitarInvencibilidad)
        .op("AnimacionChocarPinchos", &B::AnimacionChocarPinchos)
        .op("AnimacionCogerEstrella", &B::AnimacionCogerEstrella)
        .op("AnimacionCogerMoneda", &B::AnimacionCogerMoneda)
        .op("AnimacionCogerCorazon", &B::AnimacionCogerCorazon)
        .op("AnimacionCogerLlave", &B::AnimacionCogerLlave)
        .op("AnimacionAbrirCofre", &B::AnimacionAbrirCofre);
}

}  // namespace game
