#include "game/elements/plataforma_pegadiza.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/elements/reaccion_golpe.hpp"

namespace game {

void PlataformaPegadiza::on_collision_begin(const eng::Contact& contact) {
    // Any body, not just the ball; physics moves it again from the next step.
    if (eng::RigidBody* body = CuerpoDe(contact.other)) body->set_velocity({0.0f, 0.0f});
}

void PlataformaPegadiza::describe(eng::ClassBuilder<PlataformaPegadiza>&) {}

}  // namespace game
