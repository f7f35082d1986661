/*
 * Decides whether a contact smashes an element and carries the smash out. The contact must pass
 * the tag test and the own-area test; then a short-lived explosion is created and the element's
 * object destroyed.
 */
#include "game/elements/reaccion_golpe.hpp"

#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

bool RompeElementos(std::string_view tag) {
    return tag == "Armas" || tag == "Sierra";
}

eng::Object* CrearEfecto(eng::Runtime& runtime, const eng::TemplateRef& effect,
                         eng::Vec3 position) {
    eng::Object* copy = runtime.instantiate(effect, position);
    if (copy) runtime.destroy(copy, kVidaEfecto);
    return copy;
}

bool ReaccionGolpe(eng::Component& self, const eng::TemplateRef& explosion,
                   const eng::Contact& contact) {
    if (!RompeElementos(contact.other_tag) || !EnAreaPropia(contact)) return false;
    eng::Runtime& runtime = self.runtime();
    eng::Object& own = self.object();
    // Created first, while the object's position can still be read.
    CrearEfecto(runtime, explosion, own.position());
    runtime.destroy(&own);
    return true;
}

bool EnAreaPropia(const eng::Contact& contact) {
    if (!contact.self_collider) return true;
    const auto* own = dynamic_cast<const eng::Collider*>(contact.self_collider);
    // A collider that the cast does not recognise counts as the own area, like a missing one.
    return !own || own->trigger();
}

eng::RigidBody* CuerpoDe(eng::Object* object) {
    // The search begins at the object itself; a null object gives null.
    for (eng::Object* o = object; o; o = o->parent())
        if (auto* body = o->get<eng::RigidBody>()) return body;
    return nullptr;
}

}  // namespace game
