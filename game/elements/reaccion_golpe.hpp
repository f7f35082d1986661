#pragma once
// What the reactive elements share: short-lived effect copies, the tags that smash things, and
// the smash reaction of falling platforms and blocks.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace eng {
class RigidBody;
}

namespace game {

// Every explosion copy lives this long.
inline constexpr float kVidaEfecto = 0.5f;

// Weapons and saws smash blocks, falling platforms and enemies.
bool RompeElementos(std::string_view tag);

// A copy of `effect` at `position` with no rotation, gone after kVidaEfecto; none if unset.
eng::Object* CrearEfecto(eng::Runtime& runtime, const eng::TemplateRef& effect, eng::Vec3 position);

// On a weapon or a saw: the explosion where `self` stands, then `self`'s object goes.
// True when it smashed.
bool ReaccionGolpe(eng::Component& self, const eng::TemplateRef& explosion,
                   const eng::Contact& contact);

// True when the contact is with this object's own trigger area (or the engine did not say
// which collider of ours it was). A solid part of ours touching someone else's trigger is no
// reason to react.
bool EnAreaPropia(const eng::Contact& contact);

// The body that moves `object`: its own, else the nearest ancestor's.
eng::RigidBody* CuerpoDe(eng::Object* object);

}  // namespace game
