#pragma once
// What a component hears when a collision or trigger pairing begins or ends.
#include <string>

#include "engine/core/math.hpp"

namespace eng {

class Object;
class Component;

struct Contact {
    // Valid for the whole callback: objects are freed only at the end of the frame.
    Object* other = nullptr;
    Component* other_collider = nullptr;
    Component* self_collider = nullptr;
    // Copied when the contact was recorded, so they hold even if the other side is gone.
    std::string other_name;
    std::string other_tag;
    Vec3 other_position;
    // Own body's linear velocity minus the other's (spin left out), as it was when the contact
    // began.
    Vec2 relative_velocity;
    Vec2 point;
};

}  // namespace eng
