#include "game/elements/plataforma_agrandar.hpp"

namespace game {

void PlataformaAgrandar::on_collision_begin(const eng::Contact& contact) {
    if (contact.other_tag != "Pelota" || !contact.other) return;
    eng::Vec3 s = contact.other->local_scale();
    // Tested before growing, so the last growth may take the ball past the limit.
    if (!(s.x < kLimite && s.y < kLimite)) return;
    tamanoActual = {s.x, s.y, 1.0f};
    contact.other->set_local_scale({s.x * kFactor, s.y * kFactor, 1.0f});
}

void PlataformaAgrandar::describe(eng::ClassBuilder<PlataformaAgrandar>& c) {
    c.field("tamanoActual", &PlataformaAgrandar::tamanoActual);
}

}  // namespace game
