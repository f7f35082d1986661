// The ball's contact side: what it does on meeting platforms, blocks, hazards and pickups.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/elements/tierra_rebota.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"

namespace game {

namespace {

// Null when no controller is live; callers check it before use.
ControladorJuego* juego() {
    return ControladorJuego::sharedInstance.get();
}

// Fires the trigger on the animator that sits on the label's own object; without a label or an
// animator nothing happens.
void fire_on_label(const eng::Ref<eng::Text>& label, std::string_view trigger) {
    if (eng::Text* t = label.get())
        if (eng::Animator* a = t->object().get<eng::Animator>()) a->set_trigger(trigger);
}

void write(const eng::Ref<eng::Text>& label, std::int32_t value) {
    if (eng::Text* t = label.get()) t->set_text(std::to_string(value));
}

// A whole decimal number, sign allowed, spaces around it ignored; nothing else.
std::optional<std::int32_t> whole_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is removed by hand: " +5 " is
    // read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, as in "5x", where parsing stops at the x. A
    // number too big for 32 bits is reported through ec and gives nothing as well.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Puts a 2D point on the z = 0 plane, where the pickup and hit effects are placed.
eng::Vec3 flat(eng::Vec2 p) {
    return {p.x, p.y, 0.0f};
}

}  // namespace

void MovimientoBola::Efecto(const eng::TemplateRef& plantilla, eng::Vec3 posicion, float vida) {
    // The copy is handed to a delayed destroy at once, so callers need not keep track of it; if no
    // copy comes back, there is nothing to schedule.
    if (eng::Object* copia = runtime().instantiate(plantilla, posicion))
        runtime().destroy(copia, vida);
}

void MovimientoBola::AnimacionChocarPinchos() {
    eng::RigidBody* body = rb2d.get();
    // The effect appears at the body's position, or at the object's own when there is no body.
    eng::Vec2 p = body ? body->position() : object().position().xy();
    Efecto(explosion_2_Prefab, flat(p), kVidaEfectoGolpe);
}
void MovimientoBola::AnimacionCogerEstrella(eng::Vec2 posicionEstrella) {
    Efecto(explosion_4_Prefab, flat(posicionEstrella), kVidaEfectoPremio);
}
void MovimientoBola::AnimacionCogerMoneda(eng::Vec2 posicionMoneda) {
    Efecto(explosion_3_Prefab, flat(posicionMoneda), kVidaEfectoPremio);
}
void MovimientoBola::AnimacionCogerCorazon(eng::Vec2 posicionCorazon) {
    Efecto(explosion_6_Prefab, flat(posicionCorazon), kVidaEfectoPremio);
}
void MovimientoBola::AnimacionCogerLlave(eng::Vec2 posicionLlave) {
    // Keys share their effect template with coins and broken blocks, so changing that template
    // alters all three.
    Efecto(explosion_3_Prefab, flat(posicionLlave), kVidaEfectoPremio);
}
void MovimientoBola::AnimacionAbrirCofre(eng::Vec2 posicionCofre) {
    Efecto(explosion_5_Prefab, flat(posicionCofre), kVidaEfectoPremio);
}

void MovimientoBola::QuitarInvencibilidad() {
    invencible = false;
}

void MovimientoBola::on_collision_begin(const eng::Contact& contact) {
    // Set on any collision, even with things that give no jumps back, because Saltar uses it to
    // decide whether a chain starts at 1.
    tocandoSuelo = true;
    if (contact.other_name == "Medio" || contact.other_name == "Enemy") {
        ReiniciarContadorSaltos();
        return;
    }
    if (contact.other_tag == "BloqueRompible") {
        // The jumps come back whether or not the block breaks.
        ReiniciarContadorSaltos();
        // The relative speed counts, not the ball's own: exactly 8 breaks the block, 7.9 leaves it
        // standing.
        if (contact.relative_velocity.length() >= kVelocidadRomperBloque) {
            Efecto(explosion_3_Prefab, contact.other_position, kVidaEfectoPremio);
            SoundManager::Play(&SoundManager::AudioSourceLadrilloRoto);
            if (contact.other) runtime().destroy(contact.other);
        }
        return;
    }
    if (contact.other_tag == "Plataformas" || contact.other_tag == "BloqueDinamico")
        ReiniciarContadorSaltos();
}

void MovimientoBola::on_collision_end(const eng::Contact&) {
    // From here on, Saltar adds to the current count instead of restarting it at 1.
    tocandoSuelo = false;
}

void MovimientoBola::Golpe() {
    // The factor is large enough to throw back even a slow ball: (0.1, 0) becomes (-6, 0). A
    // faster one, (2, 0), becomes (-120, 0) until fixed_update clips it to maxSpeed. A ball at
    // rest stays at rest.
    if (eng::RigidBody* body = rb2d.get()) body->set_velocity(body->velocity() * kFactorGolpe);
    AnimacionChocarPinchos();
    if (ControladorJuego* j = juego()) j->RestarVida();
    ReiniciarContadorSaltosContraArma();
    SoundManager::Play(&SoundManager::AudioSourceDanyo_2);
    // Only the "Sierra" branch of on_trigger_enter reads this flag; "Armas" hurts regardless. The
    // delayed call below clears it.
    invencible = true;
    invoke("QuitarInvencibilidad", kDuracionInvencible);
}

void MovimientoBola::Rebote(eng::Object* tierra) {
    const TierraRebota* rebota = tierra ? tierra->get<TierraRebota>() : nullptr;
    if (!rebota)
        runtime().log().warning("bouncy ground '" + (tierra ? tierra->path() : std::string("?")) +
                                "' has no TierraRebota: it bounces the ball by 0");
    // This local hides the member of the same name, so the jump strength plays no part in the
    // bounce.
    float fuerza = rebota ? rebota->fuerzaRebote : 0.0f;
    // Both components are reversed, with no regard to the surface's angle: (3, -4) with a strength
    // of 1.5 becomes (-4.5, 6). A strength of 0 stops the ball.
    if (eng::RigidBody* body = rb2d.get()) body->set_velocity(-body->velocity() * fuerza);
    ReiniciarContadorSaltos();
    SoundManager::Play(&SoundManager::AudioSourceRebote);
}

void MovimientoBola::Cofre(eng::Object* cofre) {
    ControladorJuego* j = juego();
    if (!j || !cofre) return;
    eng::Animator* anim = cofre->get<eng::Animator>();
    // Without a key the chest keeps its collider and the method leaves early, so the ball can try
    // again later.
    if (j->numeroLlavesInt <= 0) {
        fire_on_label(j->numeroLlavesTxt, "FaltaDeLlavesGeneral");
        if (anim) anim->set_trigger("SinLlavesCofreVibrar");
        SoundManager::Play(&SoundManager::AudioSourceCofreCerrado);
        return;
    }
    // The key is taken before the label and the store are written, so both receive the new count.
    --j->numeroLlavesInt;
    write(j->numeroLlavesTxt, j->numeroLlavesInt);
    runtime().store().set_int("Llaves", j->numeroLlavesInt);
    AnimacionAbrirCofre(cofre->position().xy());
    // The chest stays, but reacts no more.
    if (auto* caja = cofre->get<eng::BoxCollider>()) caja->set_enabled(false);
    if (anim) anim->set_trigger("AbrirCofre");
    if (eng::Object* icono = j->cofrePanelSuperior.get()) icono->set_shown(true);
    // Opened chests are counted on the controller and its label only; this method stores just the
    // keys.
    ++j->numeroCofresCogidoint;
    write(j->numeroCofrePanelSuperiorTxt, j->numeroCofresCogidoint);
    SoundManager::Play(&SoundManager::AudioSourceAbrirCofre);
}

// premio is used unchecked: on_trigger_enter, the caller, has already turned away null objects.
void MovimientoBola::MasMovimientos(eng::Object* premio) {
    SoundManager::Play(&SoundManager::AudioSourceCogerLlave);
    const eng::Text* etiqueta = premio->get_in_children<eng::Text>();
    std::optional<std::int32_t> extra =
        etiqueta ? whole_number(etiqueta->text) : std::optional<std::int32_t>();
    if (!extra) {
        // Taken all the same: a pickup with a bad label is a scene mistake, not a trap.
        runtime().log().warning("extra-moves pickup '" + premio->path() + "' " +
                                (etiqueta
                                     ? "is labelled '" + etiqueta->text + "', not a whole number"
                                     : std::string("has no label")) +
                                ": it adds no moves");
    } else if (ControladorJuego* j = juego()) {
        // The label's sign is honoured, so "-3" takes three moves away.
        j->movimientos += *extra;
        fire_on_label(j->numeroMovimientosTxt, "SubirMovimientos");
        write(j->numeroMovimientosTxt, j->movimientos);
    }
    // Destroyed last, because the label and the path in the warning are read from it. This also
    // happens when no controller is live and no moves were added.
    runtime().destroy(premio);
}

void MovimientoBola::on_trigger_enter(const eng::Contact& contact) {
    eng::Object* otro = contact.other;
    // An object already on its way out is ignored, so a pickup cannot be collected again while its
    // destruction is pending.
    if (!otro || otro->destroying()) return;
    // Only another object's trigger area counts, never a solid part meeting one of ours.
    if (auto* c = dynamic_cast<const eng::Collider*>(contact.other_collider); c && !c->trigger())
        return;
    const std::string& tag = contact.other_tag;
    eng::Vec2 donde = otro->position().xy();
    // A saw met during the protected moment matches no later branch either, so it has no effect.
    if (tag == "Armas" || (tag == "Sierra" && !invencible)) {
        Golpe();
    } else if (tag == "TierraRebota") {
        Rebote(otro);
    } else if (tag == "Estrella") {
        if (ControladorJuego* j = juego()) j->EstrellaCogida();
        AnimacionCogerEstrella(donde);
        runtime().destroy(otro);
        SoundManager::Play(&SoundManager::AudioSourceCogerEstrella);
    } else if (tag == "Moneda") {
        if (ControladorJuego* j = juego()) j->MonedaCogida();
        AnimacionCogerMoneda(donde);
        runtime().destroy(otro);
        SoundManager::Play(&SoundManager::AudioSourceCogerMoneda);
    } else if (tag == "Corazon") {
        ControladorJuego* j = juego();
        // A heart is left in the level when vida is 5 or more, or when there is no controller; at
        // 4 it is still taken. Stars, coins and keys are removed in either case.
        if (!j || j->vida > 4) return;
        j->CorazonCogido();
        AnimacionCogerCorazon(donde);
        runtime().destroy(otro);
        SoundManager::Play(&SoundManager::AudioSourceGanarVida);
    } else if (tag == "Llave") {
        if (ControladorJuego* j = juego()) j->LlaveCogida();
        AnimacionCogerLlave(donde);
        runtime().destroy(otro);
        SoundManager::Play(&SoundManager::AudioSourceCogerLlave);
    } else if (tag == "Cofre") {
        Cofre(otro);
    } else if (tag == "MuelleSaltarin") {
        if (ControladorJuego* j = juego()) j->AnimacionMuelleSaltarin(otro);
        SoundManager::Play(&SoundManager::AudioSourceMuelle);
        ReiniciarContadorSaltos();
    } else if (tag == "MasMovimientos") {
        MasMovimientos(otro);
    }
}

}  // namespace game
