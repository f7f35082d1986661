#include "game/elements/plataforma_cae_toque.hpp"

#include "game/elements/reaccion_golpe.hpp"

namespace game {

void PlataformaCaeToque::start() {
    rb2d = eng::ref_of(object().get<eng::RigidBody>());
}

void PlataformaCaeToque::on_collision_begin(const eng::Contact& contact) {
    // Every landing schedules its own release; the first one to come due drops the platform.
    if (contact.other_tag == "Pelota") invoke("PlataformaCae", kRetrasoCaida);
}

void PlataformaCaeToque::on_trigger_enter(const eng::Contact& contact) {
    ReaccionGolpe(*this, explosion, contact);
}

void PlataformaCaeToque::PlataformaCae() {
    if (eng::RigidBody* body = rb2d.get()) body->set_type(eng::BodyType::Dynamic);
}

void PlataformaCaeToque::describe(eng::ClassBuilder<PlataformaCaeToque>& c) {
    using C = PlataformaCaeToque;
    c.field("rb2d", &C::rb2d)
        .field("explosion", &C::explosion)
        .op("PlataformaCae", &C::PlataformaCae);
}

}  // namespace game
