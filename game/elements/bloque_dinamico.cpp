/*
 * Hands each trigger contact, with the crate's own explosion template, to the hit reaction shared
 * with other breakable elements.
 */
#include "game/elements/bloque_dinamico.hpp"

#include "game/elements/reaccion_golpe.hpp"

namespace game {

void BloqueDinamico::on_trigger_enter(const eng::Contact& contact) {
    ReaccionGolpe(*this, explosion, contact);
}

void BloqueDinamico::describe(eng::ClassBuilder<BloqueDinamico>& c) {
    c.field("explosion", &BloqueDinamico::explosion);
}

}  // namespace game
