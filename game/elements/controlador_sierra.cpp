/*
 * Creates the saw's spark effect when an enemy touches its own area.
 */
#include "game/elements/controlador_sierra.hpp"

#include "game/elements/reaccion_golpe.hpp"

namespace game {

void ControladorSierra::on_trigger_enter(const eng::Contact& contact) {
    // The effect appears at the enemy's position, not the saw's.
    if (contact.other_tag == "Enemy" && EnAreaPropia(contact))
        CrearEfecto(runtime(), explosion5Prefab, contact.other_position);
}

void ControladorSierra::describe(eng::ClassBuilder<ControladorSierra>& c) {
    c.field("explosion5Prefab", &ControladorSierra::explosion5Prefab);
}

}  // namespace game
