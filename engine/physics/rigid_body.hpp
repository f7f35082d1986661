#pragma once
// A 2D rigid body on the object (Box2D underneath; no Box2D type shows here).
#include <string>
#include <utility>

#include "engine/core/component.hpp"

namespace eng {

enum class BodyType { Dynamic, Kinematic, Static };
const char* to_string(BodyType type);

class PhysicsSystem;
struct BodyRecord;

class RigidBody : public Component {
  public:
    // Scene fields, written through their setters, which tell the physics.
    // "dynamic", "kinematic" or "static"; other texts are refused at the next step.
    const std::string& body() const { return body_; }
    void set_body(std::string body) { write(body_, std::move(body)); }
    float mass() const { return mass_; }
    void set_mass(float mass) { write(mass_, mass); }
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale) { write(gravity_scale_, scale); }
    float linear_damping() const { return linear_damping_; }
    void set_linear_damping(float damping) { write(linear_damping_, damping); }
    float angular_damping() const { return angular_damping_; }
    void set_angular_damping(float damping) { write(angular_damping_, damping); }
    bool fixed_rotation() const { return fixed_rotation_; }
    void set_fixed_rotation(bool fixed) { write(fixed_rotation_, fixed); }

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
    void changed();
    template <class T>
    void write(T& field, T value) {
        field = std::move(value);
        changed();
    }
    bool accepts(Vec2 v, const char* what);
    void refuse(const char* what);
    std::string body_ = "dynamic";
    float mass_ = 1.0f;
    float gravity_scale_ = 1.0f;
    float linear_damping_ = 0.0f;
    float angular_damping_ = 0.05f;
    bool fixed_rotation_ = false;
    PhysicsSystem* system_ = nullptr;
    BodyRecord* record_ = nullptr;
    // Asked for before the body exists; handed over when it is made.
    Vec2 pending_velocity_;
    float pending_angular_ = 0.0f;
    Vec2 pending_force_;
};

}  // namespace eng
