#pragma once
// Internal to the physics module: what the system keeps per body and per collider. Includes Box2D,
// so only the module's own sources include it.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace eng {

struct BodyRecord {
    std::uint64_t serial = 0;
    RigidBody* rigid = nullptr;  // null: the own static body of a collider
    Collider* own_of = nullptr;  // the collider it was made for, if so
    Object* object = nullptr;    // whose placement it follows
    b2Body* body = nullptr;
    Vec2 pose_position;
    float pose_rotation = 0.0f;  // degrees
    bool enabled = true;
    // Applied values of the RigidBody fields.
    BodyType type = BodyType::Static;
    float mass = 1.0f;
    float gravity_scale = 1.0f;
    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    bool fixed_rotation = false;
    // A kinematic body carried to a written position over this step.
    bool moving = false;
    b2Vec2 target;
    float target_angle = 0.0f;
    b2Vec2 saved_velocity;
    float saved_angular = 0.0f;
    // A non-dynamic body set somewhere by code this step: its trigger pairings are tested.
    bool moved = false;
    bool mass_dirty = false;
    // Told of a change: its placement (or mass) is looked at before the next step.
    bool touched = false;
    bool pose_dirty = false;
    bool fields_dirty = false;  // the RigidBody's fields were written
};

struct ShapeInputs {
    Vec2 offset;
    float radius = 0.0f;
    Vec2 size;
    std::vector<Vec2> points;
    bool operator==(const ShapeInputs&) const = default;
};

struct ColliderRecord {
    std::uint64_t serial = 0;
    Collider* collider = nullptr;
    BodyRecord* owner = nullptr;
    b2Fixture* fixture = nullptr;
    std::size_t owner_depth = 0;  // steps from the collider's object up to its body's object
    ShapeInputs inputs;
    bool checked = false;       // inputs read at least once
    bool shown = true;          // its object shown, as of the chain
    bool inputs_valid = false;  // the unscaled shape makes a shape Box2D accepts
    bool reported = false;      // the bad shape was logged
    bool degenerate = false;    // scaled down to nothing: kept off
    bool on = true;
    bool trigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
    float density = 0.0f;
    bool query = false;    // test its trigger pairings after this step
    bool listens = false;  // its object or its body's object hears trigger pairings
    bool dirty = false;    // told of a change: synced before the next step
};

}  // namespace eng
