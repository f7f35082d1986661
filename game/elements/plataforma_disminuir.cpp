/*
 * Shrinks the ball's x and y scale on contact, as long as both are above the limit: 0.4 becomes
 * 0.3, and the next touch changes nothing.
 */
#include "game/elements/plataforma_disminuir.hpp"

namespace game {

void PlataformaDisminuir::on_collision_begin(const eng::Contact& contact) {
    if (contact.other_tag != "Pelota" || !contact.other) return;
    eng::Vec3 s = contact.other->local_scale();
    if (!(s.x > kLimite && s.y > kLimite)) return;
    tamanoActual = {s.x, s.y, 1.0f};
    contact.other->set_local_scale({s.x * kFactor, s.y * kFactor, 1.0f});
}

void PlataformaDisminuir::describe(eng::ClassBuilder<PlataformaDisminuir>& c) {
    c.field("tamanoActual", &PlataformaDisminuir::tamanoActual);
}

}  // namespace game
