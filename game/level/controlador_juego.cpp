/*
 * Runs one level from loading to its result. awake() reads the level number, the stored counters
 * and the budgets; start() opens the countdown, and EmpezarPartida sets the ball going. Pickups,
 * hits and moves then arrive as calls that change a counter and its label, until no enemies are
 * left (victory) or lives or moves run out (defeat). Chests, revival, pause purchases and video
 * rewards work on the same coin and key counters, which are written to the store as they change.
 * The ball's partidaEnMarcha flag and the time scale together stop and resume play.
 */
#include "game/level/controlador_juego.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/pedir_video.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/level/ajustes_nivel.hpp"
#include "game/level/lista_niveles.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/level/numero_nivel.hpp"
#include "game/menus/escenas.hpp"
#include "game/menus/ratear.hpp"

namespace game {

namespace {

// This helper and the ones below skip a reference that resolves to nothing, so a scene may leave
// out panels, icons or labels.
void show(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->set_shown(shown);
}

void fire(const eng::Ref<eng::Animator>& a, std::string_view trigger) {
    if (eng::Animator* anim = a.get()) anim->set_trigger(trigger);
}

// A label whose object also carries an animation controller.
void fire(const eng::Ref<eng::Text>& label, std::string_view trigger) {
    if (eng::Text* t = label.get())
        if (eng::Animator* anim = t->object().get<eng::Animator>()) anim->set_trigger(trigger);
}

void write(const eng::Ref<eng::Text>& label, std::int32_t value) {
    if (eng::Text* t = label.get()) t->set_text(std::to_string(value));
}

void write(const eng::Ref<eng::Text>& label, std::string text) {
    if (eng::Text* t = label.get()) t->set_text(std::move(text));
}

void tint(const eng::Ref<eng::Image>& image, float alpha) {
    if (eng::Image* i = image.get()) i->set_tint({1.0f, 1.0f, 1.0f, alpha});
}

void tint(const eng::Ref<eng::Image>& image, eng::Color color) {
    if (eng::Image* i = image.get()) i->set_tint(color);
}

MovimientoBola* ball() {
    return MovimientoBola::sharedInstance.get();
}

void show_jump_buttons(bool shown) {
    if (MovimientoBola* b = ball()) b->MostrarBotonesSalto(shown);
}

}  // namespace

// The order matters: LeerNivel and the store keys need nivel, and the move label and counter need
// the movimientosIniciales that LeerNivel fills in. A scene name without a level number becomes
// level 0, which LeerNivel refuses.
void ControladorJuego::awake() {
    eng::claim_single_instance(sharedInstance, this);
    eng::Store& store = runtime().store();
    std::optional<std::int32_t> parsed = NumeroNivel(runtime().scene_name());
    nivel = parsed.value_or(0);

    write(numeroLlavesTxt, store.get_int("Llaves", 0));
    numeroLlavesInt = store.get_int("Llaves", 0);
    write(numeroMonedasTxt, store.get_int("Monedas", 0));
    numeroMonedasInt = store.get_int("Monedas", 0);

    // Kept for start(), which opens no countdown in a refused level.
    nivelValido_ = LeerNivel();

    // AbrirCofreVictoria stores 1 under this key, for example "CofresAbiertosNivel7", so a chest
    // opened in an earlier game is hidden. The key below works the same way and is stored at
    // victory or defeat.
    s = "CofresAbiertosNivel" + std::to_string(nivel);
    cofresAbiertosNivel = store.get_int(s, 0);
    if (cofresAbiertosNivel == 1) show(cofre1, false);
    s = "LlavesCogidasNivel" + std::to_string(nivel);
    llavesAbiertosNivel = store.get_int(s, 0);
    if (llavesAbiertosNivel == 1) show(llave1, false);

    write(numeroMovimientosTxt, movimientosIniciales);
    // Two hearts: the first hit takes icon 2, the second takes icon 1 and brings the defeat.
    vida = 2;
    movimientos = movimientosIniciales;
}

// Fills movimientosIniciales and numeroEnemigosInt, each looked up on its own: if the table gives
// the moves but not the enemies, just the enemy count comes from the scene. Returns false after
// calling Rechazar when the level has no number or either value is still missing.
bool ControladorJuego::LeerNivel() {
    const std::string& escena = runtime().scene_name();
    if (nivel < 1) {
        Rechazar("scene '" + escena + "' is not named by a level number");
        return false;
    }
    // -1: no entry. The scene fills in only what the table lacks.
    const ListaNiveles* tabla = ListaNiveles::sharedInstance.get();
    std::int32_t m = tabla ? tabla->Movimientos(nivel).value_or(-1) : -1;
    std::int32_t e = tabla ? tabla->Enemigos(nivel).value_or(-1) : -1;
    if (m < 0 || e < 0)
        if (const AjustesNivel* propios = runtime().find_component<AjustesNivel>()) {
            if (m < 0) m = propios->movimientos;
            if (e < 0) e = propios->enemigos;
        }
    // A missing value becomes 0 in the counters, while the test below still sees the -1. A given 0
    // is accepted.
    movimientosIniciales = std::max(m, 0);
    numeroEnemigosInt = std::max(e, 0);
    if (m >= 0 && e >= 0) return true;
    Rechazar("level " + std::to_string(nivel) + " has no " +
             (m < 0 && e < 0 ? "move budget nor enemy count"
              : m < 0        ? "move budget"
                             : "enemy count") +
             " in the level table or in its scene");
    return false;
}

// Prefers the map, then the start scene. Null when neither exists, and then Rechazar logs the
// refusal and stays.
const char* ControladorJuego::EscenaRefugio() const {
    eng::Runtime& rt = runtime();
    return rt.scene_exists(kEscenaMapa)     ? kEscenaMapa
           : rt.scene_exists(kEscenaInicio) ? kEscenaInicio
                                            : nullptr;
}

void ControladorJuego::Rechazar(const std::string& motivo) {
    eng::Runtime& rt = runtime();
    const char* destino = EscenaRefugio();
    rt.log().error("level refused: " + motivo +
                   (destino ? std::string("; going to ") + destino : std::string("; staying")));
    if (destino) rt.load_scene(destino);
}

void ControladorJuego::start() {
    // With a tutorial active, the countdown waits for a separate call to ActivarCuentaAtras.
    if (!tutorialActivo && nivelValido_) ActivarCuentaAtras();
    SoundManager* sonido = SoundManager::sharedInstance.get();
    // Brings the two buttons in line with the sound state. Without a sound manager this takes the
    // off branch, which then changes nothing but the buttons' tints.
    if (sonido && sonido->AudioActivo)
        SonidoOn();
    else
        SonidoOff();
}

void ControladorJuego::ActivarCuentaAtras() {
    show(panelCuentaAtras, true);
    show_jump_buttons(false);
    show(panelSuperior, false);
    // The delayed call goes by name, so the text has to match the op registered in describe().
    invoke("EmpezarPartida", kCuentaAtras);
}

void ControladorJuego::EmpezarPartida() {
    // Won before the countdown ran out (a saw can reach the enemy during it): the victory has
    // switched the ball's collider off, so a dynamic ball would fall through the level.
    if (ganada_) return;
    MovimientoBola* b = ball();
    if (b) b->partidaEnMarcha = true;
    show_jump_buttons(true);
    if (b)
        if (eng::RigidBody* body = b->rb2d.get()) body->set_type(eng::BodyType::Dynamic);
    show(panelSuperior, true);
    show(panelCuentaAtras, false);
}

// Defeat comes at -1, not at 0, so the last move of the budget can still win. With a budget of 1,
// the first move leaves 0 and play goes on; the second ends it. From 5 moves left downwards the
// label plays its critical animation.
void ControladorJuego::RestarMovimiento() {
    --movimientos;
    fire(numeroMovimientosTxt,
         movimientos >= 6 ? "BajarMovimientosTrigg" : "BajarMovimientosCriticosTrigg");
    write(numeroMovimientosTxt, movimientos);
    if (movimientos < 0) FinalPartidaDerrota();
}

// vida is lowered before the icon is chosen, so the icon lost has the number vida + 1: going from
// 3 to 2 fires corazon3. At 0 the defeat is scheduled, not run at once. A further hit in that
// interval makes vida negative and is handled by the branch before the switch, which has no case
// for it.
void ControladorJuego::RestarVida() {
    --vida;
    if (vida < 0) {
        fire(corazon1, "PerderCorazon");
        invoke("FinalPartidaDerrota", kRetrasoDerrota);
    }
    switch (vida) {
        case 0:
            fire(corazon1, "PerderCorazon");
            invoke("FinalPartidaDerrota", kRetrasoDerrota);
            break;
        case 1:
            fire(corazon2, "PerderCorazon");
            break;
        case 2:
            fire(corazon3, "PerderCorazon");
            break;
        case 3:
            fire(corazon4, "PerderCorazon");
            break;
        case 4:
            fire(corazon5, "PerderCorazon");
            break;
        default:
            break;
    }
}

void ControladorJuego::RestarEnemigo() {
    --numeroEnemigosInt;
    // Tested for exactly 0, so an enemy lost beyond the count does not run the victory again.
    if (numeroEnemigosInt == 0) FinalPartidaVictoria();
}

// Stored at once, so the coin is kept even if the level is lost or left.
void ControladorJuego::MonedaCogida() {
    ++numeroMonedasInt;
    write(numeroMonedasTxt, numeroMonedasInt);
    runtime().store().set_int("Monedas", numeroMonedasInt);
}

void ControladorJuego::EstrellaCogida() {
    // The count before this star picks the icon: the first star finds 0 and lights estrella1. A
    // fourth would raise the count but light nothing.
    std::int32_t antes = numEstrellasCogidas++;
    if (antes == 0) fire(estrella1, "EstrellaCogida");
    if (antes == 1) fire(estrella2, "EstrellaCogida");
    if (antes == 2) fire(estrella3, "EstrellaCogida");
}

void ControladorJuego::CorazonCogido() {
    // Five hearts are the maximum, one for each icon.
    if (vida > 4) return;
    std::int32_t antes = vida++;
    // A heart picked up in the quarter second after the last one was lost changes no icon.
    if (antes >= 1) MostrarCorazonGanado(antes + 1);
}

// numero counts from 1, as the icons do; anything outside 1 to 5 is ignored. The icon's object is
// shown before the trigger is set, so an icon hidden until now can appear.
void ControladorJuego::MostrarCorazonGanado(std::int32_t numero) {
    const AnimRef* iconos[] = {&corazon1, &corazon2, &corazon3, &corazon4, &corazon5};
    if (numero < 1 || numero > 5) return;
    const AnimRef& icono = *iconos[numero - 1];
    if (eng::Animator* a = icono.get()) a->object().set_shown(true);
    fire(icono, "GanarCorazon");
}

void ControladorJuego::LlaveCogida() {
    ++numeroLlavesInt;
    write(numeroLlavesTxt, numeroLlavesInt);
    runtime().store().set_int("Llaves", numeroLlavesInt);
    // Read at victory and at defeat, where the level's key is marked as taken.
    llaveCogidaNivel = true;
}

// Plays the spring's animation, then pushes the ball upwards with its maxSpeed raised for
// kDuracionMuelle. The push happens even when no spring object is given. Each use schedules its
// own BajarVelocidadBola, so two springs in quick succession raise maxSpeed twice and lower it
// twice.
void ControladorJuego::AnimacionMuelleSaltarin(eng::Object* muelleObj) {
    if (muelleObj)
        if (eng::Animator* a = muelleObj->get<eng::Animator>())
            a->set_trigger("MuelleSaltarinTrigg");
    MovimientoBola* b = ball();
    if (!b) return;
    b->maxSpeed += kSubidaMuelle;
    if (eng::RigidBody* body = b->rb2d.get()) body->add_impulse({0.0f, 80.0f});
    invoke("BajarVelocidadBola", kDuracionMuelle);
}

// Has to subtract the same kSubidaMuelle that the spring added, or maxSpeed would drift with each
// use.
void ControladorJuego::BajarVelocidadBola() {
    if (MovimientoBola* b = ball()) b->maxSpeed -= kSubidaMuelle;
}

// May run twice for one win. With a chest collected and none opened yet, the first run stops at
// the chest panel; once AbrirCofreVictoria has set cofresAbiertos, the next call, from the
// continue button or the doubling video, goes on to the victory panel, the prize and the stored
// progress.
void ControladorJuego::FinalPartidaVictoria() {
    eng::Store& store = runtime().store();
    // Set before the chest panel can return, so that a countdown still pending finds it in
    // EmpezarPartida.
    ganada_ = true;
    show(panelCuentaAtras, false);
    if (MovimientoBola* b = ball()) {
        // With its collider off and its body static, the ball stays where it is and takes no more
        // hits.
        if (auto* collider = b->object().get<eng::CircleCollider>()) collider->set_enabled(false);
        if (eng::RigidBody* body = b->rb2d.get()) body->set_type(eng::BodyType::Static);
    }
    if (numeroCofresCogidoint >= 1 && !cofresAbiertos) {
        show(panelCofres, true);
        write(numeroMonedasPanelCofreTxt, numeroMonedasInt);
        write(numeroLlavesPanelCofreTxt, numeroLlavesInt);
        return;
    }
    show(panelCofres, false);
    show(panelVictoria, true);
    // After the last level the way on is the map: the main button says so.
    if (!runtime().scene_exists(std::to_string(std::int64_t(nivel) + 1)))
        write(siguienteNivelVictoriaTxt, "World map");
    if (llaveCogidaNivel) {
        s = "LlavesCogidasNivel" + std::to_string(nivel);
        store.set_int(s, 1);
    }
    SoundManager::Play(&SoundManager::AudioSourceVictoria);
    // Keeps the index inside kPremio: 0 stars give 30 coins, 2 give 40, 3 give 50 and a key. The
    // prize is shown and remembered here; VideoVistoPremioFinalVictoria is what adds it to the
    // counters.
    if (numEstrellasCogidas >= 0 && numEstrellasCogidas <= 3) {
        static constexpr std::int32_t kPremio[] = {30, 35, 40, 50};
        if (eng::Image* i = imagenEstrellasPanelVictoria.get())
            i->set_picture("star_" + std::to_string(numEstrellasCogidas));
        premioMonedasFinalint = kPremio[numEstrellasCogidas];
        write(premioMonedasVictoriaTxt, "+" + std::to_string(premioMonedasFinalint));
        if (numEstrellasCogidas == 3) {
            write(premioLlaveVictoriaTxt, "+1");
            premioLlavesFinalint = 1;
        } else if (eng::Text* t = premioLlaveVictoriaTxt.get()) {
            t->object().set_shown(false);
        }
    }
    show_jump_buttons(false);
    write(monedasVictoriaTxt, numeroMonedasInt);
    write(llavesVictoriaText, numeroLlavesInt);
    store.set_int("Monedas", numeroMonedasInt);
    store.set_int("Llaves", numeroLlavesInt);
    std::string estrellas = "Nivel_" + std::to_string(nivel) + "_Estrellas";
    if (numEstrellasCogidas > store.get_int(estrellas, 0)) {
        store.set_int(estrellas, numEstrellasCogidas);
        store.set_int("EstrellasTotales",
                      store.get_int("EstrellasTotales", 0) + numEstrellasCogidas);
    }
    // Kept as a maximum: replaying level 3 after passing level 7 leaves 7 in the store.
    if (store.get_int("UltimoNivelSuperado") < nivel) store.set_int("UltimoNivelSuperado", nivel);
}

// Stops play through both the ball's flag and the time scale; RevivirPasos undoes both, along with
// the panel and the jump buttons.
void ControladorJuego::FinalPartidaDerrota() {
    show(panelDerrota, true);
    if (MovimientoBola* b = ball()) b->partidaEnMarcha = false;
    runtime().set_time_scale(0.0f);
    show_jump_buttons(false);
    SoundManager::Play(&SoundManager::AudioSourceDerrota);
    // The key was added to the stored total when it was picked up, so it is marked as taken even
    // though the level was lost.
    if (llaveCogidaNivel) {
        s = "LlavesCogidasNivel" + std::to_string(nivel);
        runtime().store().set_int(s, 1);
    }
}

// Pays a random number of coins for one chest, stores them and marks the level's chest as opened.
// The amount stays in numeroMonedasAzarCofre, because the doubling video pays the same sum again.
void ControladorJuego::AbrirCofreVictoria(eng::Object* cofreAAbrir) {
    if (!cofreAAbrir) {
        runtime().log().error("AbrirCofreVictoria: the chest button names no chest");
        return;
    }
    if (eng::Animator* a = cofreAAbrir->get<eng::Animator>())
        a->set_trigger("SacarPremioCofreTrigg");
    ++cofresAbiertosPanelVictoria;
    numeroMonedasAzarCofre = runtime().random().range(kMonedasCofreMin, kMonedasCofreMax + 1);
    numeroMonedasInt += numeroMonedasAzarCofre;
    write(numeroMonedasPanelCofreTxt, numeroMonedasInt);
    eng::Store& store = runtime().store();
    store.set_int("Monedas", numeroMonedasInt);
    // The prize label is looked for on the first child of the chest's first child; if any link is
    // missing, the coins are still paid but no amount is shown.
    if (eng::Object* tapa = cofreAAbrir->child(0))
        if (eng::Object* premio = tapa->child(0))
            if (eng::Text* t = premio->get<eng::Text>())
                t->set_text(std::to_string(numeroMonedasAzarCofre));
    s = "CofresAbiertosNivel" + std::to_string(nivel);
    store.set_int(s, 1);
    SoundManager::Play(&SoundManager::AudioSourceAbrirCofre);
    // Lets the next FinalPartidaVictoria pass the chest panel.
    cofresAbiertos = true;
    // The button may sit on the chest or somewhere below it. It is switched off so that the same
    // chest cannot be pressed for a second prize.
    eng::Button* boton = cofreAAbrir->get<eng::Button>();
    if (!boton) boton = cofreAAbrir->get_in_children<eng::Button>();
    if (boton) boton->set_interactable(false);
}

void ControladorJuego::ContinuarDespuesAbrirCofre() {
    FinalPartidaVictoria();
}

// Just asks for the video; the coins are added in VideoVistoX2CofreVictoria. The other video
// buttons are split from their rewards in the same way.
void ControladorJuego::VerVideoX2CofreVictoria() {
    PedirVideo(kVideoX2Cofre);
}

void ControladorJuego::VideoVistoX2CofreVictoria() {
    // Pays the chest's amount a second time: a chest that gave 20 is now worth 40.
    // FinalPartidaVictoria then refreshes the labels.
    numeroMonedasInt += numeroMonedasAzarCofre;
    runtime().store().set_int("Monedas", numeroMonedasInt);
    FinalPartidaVictoria();
}

void ControladorJuego::BotonVerVideoPremioFinalVictoria() {
    PedirVideo(kVideoPremioFinal);
}

// Adds the prize that FinalPartidaVictoria worked out, at three stars 50 coins and one key. Hiding
// the button first keeps the prize from being claimed again.
void ControladorJuego::VideoVistoPremioFinalVictoria() {
    runtime().set_time_scale(0.0f);
    show(botonVideoPremioFinalVictoria, false);
    numeroLlavesInt += premioLlavesFinalint;
    numeroMonedasInt += premioMonedasFinalint;
    eng::Store& store = runtime().store();
    store.set_int("Monedas", numeroMonedasInt);
    store.set_int("Llaves", numeroLlavesInt);
    write(monedasVictoriaTxt, numeroMonedasInt);
    write(llavesVictoriaText, numeroLlavesInt);
}

void ControladorJuego::RevivirDesdePanelDerrota() {
    PedirVideo(kVideoRevivir);
}

void ControladorJuego::VerVideoContinuarDesdeDerrota() {
    PedirVideo(kVideoRevivir);
}

// The part shared by both ways of reviving, by video and by coins. The moves are added to what is
// left, so after a defeat at -1 play resumes with kMovimientosRevivir - 1.
void ControladorJuego::RevivirPasos() {
    if (MovimientoBola* b = ball()) b->partidaEnMarcha = true;
    runtime().set_time_scale(1.0f);
    show(panelDerrota, false);
    movimientos += kMovimientosRevivir;
    write(numeroMovimientosTxt, movimientos);
    show_jump_buttons(true);
}

// Unlike CorazonCogido, this also lights the icon when coming back from 0: vida becomes 1 and
// corazon1 is shown again.
void ControladorJuego::SumarCorazonRevivir() {
    if (vida > 4) return;
    std::int32_t antes = vida++;
    MostrarCorazonGanado(antes + 1);
}

void ControladorJuego::VideoVistoRevivirDesdeDerrota() {
    RevivirPasos();
    SumarCorazonRevivir();
}

// Does nothing when the coins fall short; having exactly kPrecioRevivir is enough.
void ControladorJuego::RevivirPorMonedas() {
    if (numeroMonedasInt < kPrecioRevivir) return;
    numeroMonedasInt -= kPrecioRevivir;
    write(numeroMonedasTxt, numeroMonedasInt);
    RevivirPasos();
    runtime().store().set_int("Monedas", numeroMonedasInt);
    SumarCorazonRevivir();
}

// Chooses the scene after a level from its number and the star total alone; whether that scene
// exists is checked by EscenaTrasVictoria. Levels 10, 20 and 30 are gates: after level 10, 26
// stars lead to the map and 27 to "11". Level 12 leads to the map whatever the stars.
std::string ControladorJuego::SiguienteEscena(std::int32_t nivel, std::int32_t estrellasTotales) {
    auto umbral = [&](std::int32_t minimo, const char* siguiente) {
        return std::string(estrellasTotales >= minimo ? siguiente : kEscenaMapa);
    };
    switch (nivel) {
        case 10:
            return umbral(27, "11");
        case 12:
            return kEscenaMapa;
        case 20:
            return umbral(55, "21");
        case 30:
            return umbral(84, "31");
        default:
            // Widened to 64 bits before adding, so the largest level number cannot overflow.
            return std::to_string(std::int64_t(nivel) + 1);
    }
}

// After level 10 the rating panel comes first; either answer there goes on to the scene that this
// method would otherwise have loaded.
void ControladorJuego::SiguienteNivel() {
    if (nivel == 10) {
        show(panelRatear, true);
        return;
    }
    IrAEscena(EscenaTrasVictoria());
}

// Falls back to the map when the chosen scene does not exist, as after the last level.
std::string ControladorJuego::EscenaTrasVictoria() const {
    std::string escena = SiguienteEscena(nivel, runtime().store().get_int("EstrellasTotales"));
    if (runtime().scene_exists(escena)) return escena;
    runtime().log().info("no scene '" + escena + "' after level " + std::to_string(nivel) +
                         ": going to the map");
    return kEscenaMapa;
}

void ControladorJuego::RatearSi() {
    if (Ratear* r = Ratear::sharedInstance.get())
        r->OnClickRateUs();
    else
        runtime().log().error("RatearSi: no Ratear in scene '" + runtime().scene_name() + "'");
    // Leaves the level in the same way as the other answer, even when there was no Ratear to call.
    RatearNo();
}

void ControladorJuego::RatearNo() {
    IrAEscena(EscenaTrasVictoria());
}

void ControladorJuego::ReiniciarNivel() {
    IrAEscena(runtime().scene_name());
}

void ControladorJuego::IrAMenu() {
    IrAEscena(kEscenaMapa);
}

void ControladorJuego::VolverPorWIP() {
    IrAEscena(kEscenaMapa);
}

// The level's buttons change scene through here, with the map and the start scene passed along as
// alternatives. Rechazar does not use it and loads its refuge directly.
void ControladorJuego::IrAEscena(const std::string& escena) {
    CargarEscena(runtime(), escena, {kEscenaMapa, kEscenaInicio});
}

void ControladorJuego::PedirVideo(std::int32_t tipo) {
    // Without game:: the name would find this one-argument member instead of the free function.
    game::PedirVideo(runtime(), tipo);
}

// The button of the current state is drawn at half alpha and the other in full. The tints are set
// even without a sound manager.
void ControladorJuego::SonidoOn() {
    if (SoundManager* sonido = SoundManager::sharedInstance.get()) sonido->AudioOn();
    tint(botonSonidoOn, 0.5f);
    tint(botonSonidoOff, 1.0f);
}

void ControladorJuego::SonidoOff() {
    if (SoundManager* sonido = SoundManager::sharedInstance.get()) sonido->AudioOff();
    tint(botonSonidoOn, 1.0f);
    tint(botonSonidoOff, 0.5f);
}

// Keeps the ball's flag and the time scale in step for the pause panel and the shop; changing one
// without the other would leave play half stopped.
void ControladorJuego::PonerPartidaEnMarcha(bool enMarcha) {
    if (MovimientoBola* b = ball()) b->partidaEnMarcha = enMarcha;
    runtime().set_time_scale(enMarcha ? 1.0f : 0.0f);
}

// White shows the heart as it is, black marks it as lost. numero counts from 1, and values outside
// 1 to 5 are ignored.
void ControladorJuego::TintarCorazonPause(std::int32_t numero, bool lleno) {
    const ImageRef* corazones[] = {&corazon1_Pause, &corazon2_Pause, &corazon3_Pause,
                                   &corazon4_Pause, &corazon5_Pause};
    if (numero < 1 || numero > 5) return;
    tint(*corazones[numero - 1],
         lleno ? eng::Color{1.0f, 1.0f, 1.0f, 1.0f} : eng::Color{0.0f, 0.0f, 0.0f, 1.0f});
}

void ControladorJuego::PulsaPause() {
    PonerPartidaEnMarcha(false);
    show(panelPause, true);
    // Any other value of vida leaves the hearts as they were.
    if (vida >= 1 && vida <= 5)
        for (std::int32_t k = 1; k <= 5; ++k) TintarCorazonPause(k, k <= vida);
    write(textoMonedasPause, numeroMonedasInt);
    write(textoLlavesPause, numeroLlavesInt);
    write(textoMovimientosPause, movimientos);
    OfrecerComprasPause();
}

// With level 6 as the last one passed, this holds in level 7 and nowhere else.
bool ControladorJuego::EsSiguienteNivelAPasar() const {
    return nivel == runtime().store().get_int("UltimoNivelSuperado") + 1;
}

// Called when the pause panel opens and again after a heart is bought, so the purchase that brings
// vida to 5 also switches the heart button off.
void ControladorJuego::OfrecerComprasPause() {
    if (eng::Button* b = botonComprarCorazonPause.get())
        b->set_interactable(vida >= 1 && vida <= 4);
    if (eng::Button* b = botonSaltarNivelPause.get()) b->set_interactable(EsSiguienteNivelAPasar());
}

void ControladorJuego::ContinuarDesdePause() {
    PonerPartidaEnMarcha(true);
    show(panelPause, false);
}

// Does not check the balance: a caller must first make sure that the coins cover precio, or the
// stored total goes negative. Both the play label and the pause label are refreshed, as the pause
// panel is open at this point.
void ControladorJuego::GastarMonedas(std::int32_t precio) {
    numeroMonedasInt -= precio;
    runtime().store().set_int("Monedas", numeroMonedasInt);
    write(numeroMonedasTxt, numeroMonedasInt);
    write(textoMonedasPause, numeroMonedasInt);
}

// The tests run in order: with full hearts nothing happens, with too few coins the coin label
// plays its warning, and only then is the heart sold.
void ControladorJuego::Comprar1CorazonDesdePause() {
    if (vida >= 5) return;
    if (numeroMonedasInt < kPrecioCorazon) {
        fire(textoMonedasPause, "MonedasInsuficientes");
        return;
    }
    // At 0 hearts the defeat is already under way and follows when play resumes: a heart
    // bought now could not stop it, so none is sold.
    if (vida < 1) return;
    // The new count is also the number of the heart to light, in the pause panel and among the
    // play icons: going from 2 to 3 lights heart 3.
    std::int32_t v = ++vida;
    TintarCorazonPause(v, true);
    MostrarCorazonGanado(v);
    GastarMonedas(kPrecioCorazon);
    OfrecerComprasPause();
}

void ControladorJuego::ComprarMovimientosDesdePause() {
    if (numeroMonedasInt < kPrecioMovimientos) {
        fire(textoMonedasPause, "MonedasInsuficientes");
        return;
    }
    // The counter is shown in two places, so both labels are written. There is no upper limit on
    // moves.
    movimientos += kMovimientosComprados;
    write(textoMovimientosPause, movimientos);
    write(numeroMovimientosTxt, movimientos);
    GastarMonedas(kPrecioMovimientos);
}

void ControladorJuego::ComprarSiguienteNivelDesdePause() {
    // Only the next level to pass can be skipped; on a fresh installation that is level 1.
    if (!EsSiguienteNivelAPasar()) return;
    if (numeroMonedasInt < kPrecioSaltarNivel) {
        fire(textoMonedasPause, "MonedasInsuficientes");
        return;
    }
    // Subtracts the price directly, without GastarMonedas, and refreshes no labels because the
    // level is left right after.
    numeroMonedasInt -= kPrecioSaltarNivel;
    eng::Store& store = runtime().store();
    store.set_int("Monedas", numeroMonedasInt);
    // The test above guarantees that nivel is one more than the stored value, so this moves
    // progress on by exactly one level.
    store.set_int("UltimoNivelSuperado", nivel);
    IrAMenuDesdePause();
}

void ControladorJuego::VerVideoPorMonedasDesdePause() {
    PedirVideo(kVideoMonedasPause);
}

void ControladorJuego::VerVideoPor1LlaveDesdePause() {
    PedirVideo(kVideoLlavePause);
}

void ControladorJuego::VerVideoPorMonedasDesdeTienda() {
    PedirVideo(kVideoMonedasTienda);
}

void ControladorJuego::VerVideoPor1LlaveDesdeTienda() {
    PedirVideo(kVideoLlaveTienda);
}

// Every reward holds time at 0, so the game stays stopped after the video closes.
void ControladorJuego::SumarMonedasVideo(const TextRef& contadorPanel) {
    // Holds time for the pause panel or the shop, which stays open after the reward;
    // ContinuarDesdePause or CerrarTienda starts it again.
    runtime().set_time_scale(0.0f);
    numeroMonedasInt += kMonedasVideo;
    runtime().store().set_int("Monedas", numeroMonedasInt);
    write(numeroMonedasTxt, numeroMonedasInt);
    // contadorPanel is the coin label of the panel that asked for the video: textoMonedasPause or
    // monedasTiendaTxt.
    write(contadorPanel, numeroMonedasInt);
}

// Serves both the pause panel and the shop. It refreshes the pause and play labels, and the shop's
// caller adds its own.
void ControladorJuego::SumarLlaveVideo() {
    runtime().set_time_scale(0.0f);
    ++numeroLlavesInt;
    runtime().store().set_int("Llaves", numeroLlavesInt);
    write(textoLlavesPause, numeroLlavesInt);
    write(numeroLlavesTxt, numeroLlavesInt);
}

void ControladorJuego::VideoVistoMonedasDesdePause() {
    SumarMonedasVideo(textoMonedasPause);
}

void ControladorJuego::VideoVisto1LlaveDesdePause() {
    SumarLlaveVideo();
}

void ControladorJuego::VideoVistoMonedasDesdeTienda() {
    SumarMonedasVideo(monedasTiendaTxt);
}

void ControladorJuego::VideoVisto1LlaveDesdeTienda() {
    SumarLlaveVideo();
    write(llavesTiendaText, numeroLlavesInt);
}

// Neither stores anything nor changes the time scale: the reloaded level's ball sets it to 1,
// the map is entered with it at 0.
void ControladorJuego::ReiniciarNivelDesdePause() {
    IrAEscena(runtime().scene_name());
}

void ControladorJuego::IrAMenuDesdePause() {
    IrAEscena(kEscenaMapa);
}

// Stops play itself, so it works both from the pause panel and from running play. The labels are
// written on opening because the counters may have changed since the last visit.
void ControladorJuego::AbrirTienda() {
    show(panelPause, false);
    show(panelTienda, true);
    PonerPartidaEnMarcha(false);
    write(monedasTiendaTxt, numeroMonedasInt);
    write(llavesTiendaText, numeroLlavesInt);
}

// Returns straight to play, not to the pause panel, even if the shop was opened from there.
void ControladorJuego::CerrarTienda() {
    show(panelTienda, false);
    PonerPartidaEnMarcha(true);
}

// Registers fields and operations by name. EmpezarPartida, FinalPartidaDerrota and
// BajarVelocidadBola must keep their names here, since invoke() asks for them by text. ganada_ and
// nivelValido_ are left out: they are set while the level runs.
void ControladorJuego::describe(eng::ClassBuilder<ControladorJuego>& c) {
    using C = ControladorJuego;
    c.field("panelVictoria", &C::panelVictoria)
        .field("panelDerrota", &C::panelDerrota)
        .field("estrella1", &C::estrella1)
        .field("estrella2", &C::estrella2)
        .field("estrella3", &C::estrella3)
        .field("corazon1", &C::corazon1)
        .field("corazon2", &C::corazon2)
        .field("corazon3", &C::corazon3)
        .field("corazon4", &C::corazon4)
        .field("corazon5", &C::corazon5)
        .field("imagenEstrellasPanelVictoria", &C::imagenEstrellasPanelVictoria)
        .field("panelPause", &C::panelPause)
        .field("panelSuperior", &C::panelSuperior)
        .field("panelCuentaAtras", &C::panelCuentaAtras)
        .field("corazon1_Pause", &C::corazon1_Pause)
        .field("corazon2_Pause", &C::corazon2_Pause)
        .field("corazon3_Pause", &C::corazon3_Pause)
        .field("corazon4_Pause", &C::corazon4_Pause)
        .field("corazon5_Pause", &C::corazon5_Pause)
        .field("botonSonidoOn", &C::botonSonidoOn)
        .field("botonSonidoOff", &C::botonSonidoOff)
        .field("botonVideoPremioFinalVictoria", &C::botonVideoPremioFinalVictoria)
        .field("panelTienda", &C::panelTienda)
        .field("cofrePanelSuperior", &C::cofrePanelSuperior)
        .field("cofre1PanelVictoria", &C::cofre1PanelVictoria)
        .field("panelCofres", &C::panelCofres)
        .field("explosion_8_Prefab", &C::explosion_8_Prefab)
        .field("panelRatear", &C::panelRatear)
        .field("numeroMonedasTxt", &C::numeroMonedasTxt)
        .field("numeroLlavesTxt", &C::numeroLlavesTxt)
        .field("numeroMovimientosTxt", &C::numeroMovimientosTxt)
        .field("textoMonedasPause", &C::textoMonedasPause)
        .field("textoLlavesPause", &C::textoLlavesPause)
        .field("textoMovimientosPause", &C::textoMovimientosPause)
        .field("premioMonedasVictoriaTxt", &C::premioMonedasVictoriaTxt)
        .field("premioLlaveVictoriaTxt", &C::premioLlaveVictoriaTxt)
        .field("siguienteNivelVictoriaTxt", &C::siguienteNivelVictoriaTxt)
        .field("monedasVictoriaTxt", &C::monedasVictoriaTxt)
        .field("llavesVictoriaText", &C::llavesVictoriaText)
        .field("monedasTiendaTxt", &C::monedasTiendaTxt)
        .field("llavesTiendaText", &C::llavesTiendaText)
        .field("numeroCofrePanelSuperiorTxt", &C::numeroCofrePanelSuperiorTxt)
        .field("numeroMonedasPanelCofreTxt", &C::numeroMonedasPanelCofreTxt)
        .field("numeroLlavesPanelCofreTxt", &C::numeroLlavesPanelCofreTxt)
        .field("nivel", &C::nivel)
        .field("movimientosIniciales", &C::movimientosIniciales)
        .field("movimientos", &C::movimientos)
        .field("numEstrellasCogidas", &C::numEstrellasCogidas)
        .field("numeroEnemigosInt", &C::numeroEnemigosInt)
        .field("vida", &C::vida)
        .field("numeroLlavesInt", &C::numeroLlavesInt)
        .field("numeroMonedasInt", &C::numeroMonedasInt)
        .field("cofresAbiertosNivel", &C::cofresAbiertosNivel)
        .field("llavesAbiertosNivel", &C::llavesAbiertosNivel)
        .field("numeroCofresCogidoint", &C::numeroCofresCogidoint)
        .field("cofresAbiertosPanelVictoria", &C::cofresAbiertosPanelVictoria)
        .field("numeroMonedasAzarCofre", &C::numeroMonedasAzarCofre)
        .field("cofre1", &C::cofre1)
        .field("llave1", &C::llave1)
        .field("botonComprarCorazonPause", &C::botonComprarCorazonPause)
        .field("botonSaltarNivelPause", &C::botonSaltarNivelPause)
        .field("s", &C::s)
        .field("cofresAbiertos", &C::cofresAbiertos)
        .field("llaveCogidaNivel", &C::llaveCogidaNivel)
        .field("premioLlavesFinalint", &C::premioLlavesFinalint)
        .field("premioMonedasFinalint", &C::premioMonedasFinalint)
        .field("tutorialActivo", &C::tutorialActivo)
        .op("ActivarCuentaAtras", &C::ActivarCuentaAtras)
        .op("EmpezarPartida", &C::EmpezarPartida)
        .op("RestarMovimiento", &C::RestarMovimiento)
        .op("RestarVida", &C::RestarVida)
        .op("RestarEnemigo", &C::RestarEnemigo)
        .op("MonedaCogida", &C::MonedaCogida)
        .op("EstrellaCogida", &C::EstrellaCogida)
        .op("CorazonCogido", &C::CorazonCogido)
        .op("LlaveCogida", &C::LlaveCogida)
        .op("AnimacionMuelleSaltarin", &C::AnimacionMuelleSaltarin)
        .op("BajarVelocidadBola", &C::BajarVelocidadBola)
        .op("FinalPartidaVictoria", &C::FinalPartidaVictoria)
        .op("FinalPartidaDerrota", &C::FinalPartidaDerrota)
        .op("SonidoOn", &C::SonidoOn)
        .op("SonidoOff", &C::SonidoOff)
        .op("AbrirCofreVictoria", &C::AbrirCofreVictoria)
        .op("ContinuarDespuesAbrirCofre", &C::ContinuarDespuesAbrirCofre)
        .op("VerVideoX2CofreVictoria", &C::VerVideoX2CofreVictoria)
        .op("VideoVistoX2CofreVictoria", &C::VideoVistoX2CofreVictoria)
        .op("BotonVerVideoPremioFinalVictoria", &C::BotonVerVideoPremioFinalVictoria)
        .op("VideoVistoPremioFinalVictoria", &C::VideoVistoPremioFinalVictoria)
        .op("RevivirDesdePanelDerrota", &C::RevivirDesdePanelDerrota)
        .op("VerVideoContinuarDesdeDerrota", &C::VerVideoContinuarDesdeDerrota)
        .op("VideoVistoRevivirDesdeDerrota", &C::VideoVistoRevivirDesdeDerrota)
        .op("RevivirPorMonedas", &C::RevivirPorMonedas)
        .op("SiguienteNivel", &C::SiguienteNivel)
        .op("ReiniciarNivel", &C::ReiniciarNivel)
        .op("IrAMenu", &C::IrAMenu)
        .op("VolverPorWIP", &C::VolverPorWIP)
        .op("RatearSi", &C::RatearSi)
        .op("RatearNo", &C::RatearNo)
        .op("PulsaPause", &C::PulsaPause)
        .op("ContinuarDesdePause", &C::ContinuarDesdePause)
        .op("Comprar1CorazonDesdePause", &C::Comprar1CorazonDesdePause)
        .op("ComprarMovimientosDesdePause", &C::ComprarMovimientosDesdePause)
        .op("ComprarSiguienteNivelDesdePause", &C::ComprarSiguienteNivelDesdePause)
        .op("VerVideoPorMonedasDesdePause", &C::VerVideoPorMonedasDesdePause)
        .op("VerVideoPor1LlaveDesdePause", &C::VerVideoPor1LlaveDesdePause)
        .op("VerVideoPorMonedasDesdeTienda", &C::VerVideoPorMonedasDesdeTienda)
        .op("VerVideoPor1LlaveDesdeTienda", &C::VerVideoPor1LlaveDesdeTienda)
        .op("VideoVistoMonedasDesdePause", &C::VideoVistoMonedasDesdePause)
        .op("VideoVisto1LlaveDesdePause", &C::VideoVisto1LlaveDesdePause)
        .op("VideoVistoMonedasDesdeTienda", &C::VideoVistoMonedasDesdeTienda)
        .op("VideoVisto1LlaveDesdeTienda", &C::VideoVisto1LlaveDesdeTienda)
        .op("ReiniciarNivelDesdePause", &C::ReiniciarNivelDesdePause)
        .op("IrAMenuDesdePause", &C::IrAMenuDesdePause)
        .op("AbrirTienda", &C::AbrirTienda)
        .op("CerrarTienda", &C::CerrarTienda);
}

}  // namespace game
