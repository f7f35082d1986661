/*
 * Forwards trigger contacts to the shared hit reaction, giving it this block's explosion template
 * to use.
 */
#include "game/elements/bloque_rompible.hpp"

#include "game/elements/reaccion_golpe.hpp"

namespace game {

void BloqueRompible::on_trigger_enter(const eng::Contact& contact) {
    ReaccionGolpe(*this, explosion, contact);
}

void BloqueRompible::describe(eng::ClassBuilder<BloqueRompible>& c) {
    c.field("explosion", &BloqueRompible::explosion);
}

}  // namespace game
