#pragma once
// A 2D rigid body on the object (Box2D underneath; no Box2D type shows here).
#include <string>

#include "engine/core/component.hpp"

namespace eng {

enum class BodyType { Dynamic, Kinematic, Static };
const char* to_string(BodyType type);

class PhysicsSystem;
struct BodyRecord;

class RigidBody : public Component {
  public:
    // Scene fields.
    std::string body = "dynamic";  // "dynamic", "kinematic" or "static"
    float mass = 1.0f;
    float gravity_scale = 1.0f;
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    bool fixed_rotation = false;

    BodyType type() const;
    // Allowed at any time, also from a contact reaction.
    void set_type(BodyType type);
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);
    // An impulse at the centre of mass: the velocity changes by impulse / mass.
    void add_impulse(Vec2 impulse);
    void add_force(Vec2 force);
    // The body's world position (the object's position once the step has been synced).
    Vec2 position() const;
    float get_mass() const;
    // True once the physics system has made its body (at the first step after awake).
    bool has_body() const { return record_ != nullptr; }

    void awake() override;

  private:
    friend class PhysicsSystem;
    bool accepts(Vec2 v, const char* what);
    void refuse(const char* what);
    PhysicsSystem* system_ = nullptr;
    BodyRecord* record_ = nullptr;
    // Asked for before the body exists; handed over when it is made.
    Vec2 pending_velocity_;
    float pending_angular_ = 0.0f;
    Vec2 pending_force_;
};

}  // namespace eng
