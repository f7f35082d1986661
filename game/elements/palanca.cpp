/*
 * Flips activa when the ball enters the lever's own trigger area, sets the matching animation
 * trigger and copies the new state into the children that carry a driven element. Nothing is sent
 * before the first flip, so activa's starting value does not reach them.
 */
#include "game/elements/palanca.hpp"

#include "engine/anim/animator.hpp"
#include "game/elements/movimiento_elemento_con_palanca.hpp"
#include "game/elements/reaccion_golpe.hpp"

namespace game {

void Palanca::on_trigger_enter(const eng::Contact& contact) {
    if (contact.other_tag != "Pelota" || !EnAreaPropia(contact)) return;
    activa = !activa;
    if (eng::Animator* anim = object().get<eng::Animator>())
        anim->set_trigger(activa ? "ActivarPalanca" : "DesactivarPalanca");
    // Children without a driven element (the handle's picture) have nothing to hear.
    for (eng::Object* child : object().children())
        if (auto* element = child->get<MovimientoElementoConPalanca>())
            element->palancaActivada = activa;
}

void Palanca::describe(eng::ClassBuilder<Palanca>& c) {
    c.field("activa", &Palanca::activa).field("numeroPalanca", &Palanca::numeroPalanca);
}

}  // namespace game
