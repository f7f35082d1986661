/*
 * Implements the calls game code makes on rigid bodies and colliders, and registers their fields
 * by name. Motion calls go straight to the Box2D body once the physics system has made one; before
 * that, velocities and forces gather in pending fields that the body starts with. Other fields are
 * stored on the component, and changed() tells the physics system to read them at the next step.
 * Angles are degrees here and radians in Box2D.
 */
#include <box2d/box2d.h>

#include "engine/core/limits.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/records.hpp"

namespace eng {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

b2Body* body_of(const BodyRecord* rec) {
    return rec ? rec->body : nullptr;
}

}  // namespace

// ---- RigidBody ---------------------------------------------------------------------------

void RigidBody::awake() {
    // Without a physics system the component stays untracked: system_ is null and its calls work
    // on the stored fields.
    if (auto* physics = runtime().service<PhysicsSystem>()) physics->track(*this);
}

void RigidBody::changed() {
    if (system_) system_->body_changed(*this);
}

BodyType RigidBody::type() const {
    // A live body answers with the type Box2D has, which may differ from body_ until the next
    // sync. Without one the text is matched, and a text that names no type reads as Dynamic, the
    // same fallback create_pending_bodies uses.
    if (record_) return record_->type;
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (body_ == to_string(t)) return t;
    return BodyType::Dynamic;
}

void RigidBody::set_type(BodyType type) {
    set_body(to_string(type));
    // Applied now when Box2D allows it, else at the next step.
    if (system_) system_->apply_type(*this);
}

Vec2 RigidBody::velocity() const {
    if (b2Body* b = body_of(record_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return pending_velocity_;
}

// Run-time values that Box2D would abort on are refused with a logged error; play goes on.
bool RigidBody::accepts(Vec2 v, const char* what) {
    // One bound, limits::kSpeed, serves velocities, impulses and forces alike, and refuse() names
    // it in the log.
    if (limits::within(v, limits::kSpeed)) return true;
    refuse(what);
    return false;
}

void RigidBody::refuse(const char* what) {
    runtime().log().error("RigidBody on '" + object().path() + "': " + what + " out of range (-" +
                          std::to_string(int(limits::kSpeed)) + " to " +
                          std::to_string(int(limits::kSpeed)) + "); ignored");
}

void RigidBody::set_velocity(Vec2 velocity) {
    if (!accepts(velocity, "velocity")) return;
    if (b2Body* b = body_of(record_))
        b->SetLinearVelocity({velocity.x, velocity.y});
    else
        pending_velocity_ = velocity;
}

float RigidBody::angular_velocity() const {
    if (b2Body* b = body_of(record_)) return b->GetAngularVelocity() * kRadToDeg;
    return pending_angular_;
}

// 180 degrees per second reaches Box2D as about 3.14 radians per second, while the pending value
// stays in degrees until make_body converts it.
void RigidBody::set_angular_velocity(float degrees_per_second) {
    if (!limits::within(degrees_per_second, limits::kSpeed)) return refuse("angular velocity");
    if (b2Body* b = body_of(record_))
        b->SetAngularVelocity(degrees_per_second * kDegToRad);
    else
        pending_angular_ = degrees_per_second;
}

void RigidBody::add_impulse(Vec2 impulse) {
    if (!accepts(impulse, "impulse")) return;
    // Before the body exists the impulse becomes a velocity change at once: 6 on a mass of 2 adds
    // 3. Static and kinematic bodies take none, as in Box2D.
    if (b2Body* b = body_of(record_))
        b->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    else if (type() == BodyType::Dynamic && mass_ > 0.0f)
        pending_velocity_ += impulse / mass_;
}

void RigidBody::add_force(Vec2 force) {
    if (!accepts(force, "force")) return;
    // Forces asked for before the body exists add up and are applied once, when it is made.
    if (b2Body* b = body_of(record_))
        b->ApplyForceToCenter({force.x, force.y}, true);
    else
        pending_force_ += force;
}

Vec2 RigidBody::position() const {
    if (b2Body* b = body_of(record_)) return {b->GetPosition().x, b->GetPosition().y};
    return object().position().xy();
}

float RigidBody::get_mass() const {
    // Box2D reports a mass of 0 for static and kinematic bodies, so those give the field's value
    // instead.
    if (b2Body* b = body_of(record_); b && record_->type == BodyType::Dynamic) return b->GetMass();
    return mass_;
}

// ---- Collider ----------------------------------------------------------------------------

void Collider::awake() {
    if (auto* physics = runtime().service<PhysicsSystem>()) physics->track(*this);
}

bool Collider::attached() const {
    return record_ && record_->fixture;
}

void Collider::changed() {
    // Fields set before awake need no notice: track() puts the new record in line for a full read.
    if (system_ && record_) system_->collider_changed(*record_);
}

// ---- registration ------------------------------------------------------------------------

// Fields go through their setters, so scene loads and the driver's writes tell the physics.
void register_physics_components() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody")
        .property("body", &RigidBody::body, &RigidBody::set_body)
        .choices({"dynamic", "kinematic", "static"})
        .property("mass", &RigidBody::mass, &RigidBody::set_mass)
        // Zero or less is logged and taken as 1 when the body is made.
        .range(-limits::kMass, limits::kMass)
        .property("gravity_scale", &RigidBody::gravity_scale, &RigidBody::set_gravity_scale)
        .range(-limits::kFactor, limits::kFactor)
        .property("linear_damping", &RigidBody::linear_damping, &RigidBody::set_linear_damping)
        .range(0.0, limits::kFactor)
        .property("angular_damping", &RigidBody::angular_damping, &RigidBody::set_angular_damping)
        .range(0.0, limits::kFactor)
        .property("fixed_rotation", &RigidBody::fixed_rotation, &RigidBody::set_fixed_rotation)
        // Live values: read for dumps; writing them sets the body going or moves the object.
        .property("velocity", &RigidBody::velocity, &RigidBody::set_velocity)
        .range(-limits::kSpeed, limits::kSpeed)
        .property("angular_velocity", &RigidBody::angular_velocity,
                  &RigidBody::set_angular_velocity)
        .range(-limits::kSpeed, limits::kSpeed)
        .property<Vec2>(
            "position", [](const RigidBody& b) { return b.position(); },
            [](RigidBody& b, const Vec2& p) {
                // Moves the object, not the body; the physics system sees the change at its next
                // step and moves the body after it. z is kept, as physics has no say in it.
                b.object().set_position({p.x, p.y, b.object().position().z});
            })
        .range(-limits::kCoordinate, limits::kCoordinate)
        .op("add_impulse", &RigidBody::add_impulse)
        .op("add_force", &RigidBody::add_force)
        .op("set_velocity", &RigidBody::set_velocity);
    r.add<Collider>("Collider")
        .property("offset", &Collider::offset, &Collider::set_offset)
        .range(-limits::kExtent, limits::kExtent)
        .property("trigger", &Collider::trigger, &Collider::set_trigger)
        .property("friction", &Collider::friction, &Collider::set_friction)
        .range(0.0, limits::kFactor)
        .property("bounciness", &Collider::bounciness, &Collider::set_bounciness)
        .range(0.0, limits::kFactor)
        .property("density", &Collider::density, &Collider::set_density)
        .range(0.0, limits::kMass);
    // A radius of zero passes this range, but make_shape refuses it when the collider is synced.
    r.add<CircleCollider>("CircleCollider")
        .inherit<Collider>()
        .property("radius", &CircleCollider::radius, &CircleCollider::set_radius)
        .range(0.0, limits::kExtent);
    // Negative sizes are let in because make_shape works with the absolute size.
    r.add<BoxCollider>("BoxCollider")
        .inherit<Collider>()
        .property("size", &BoxCollider::size, &BoxCollider::set_size)
        .range(-limits::kExtent, limits::kExtent);
    r.add<PolygonCollider>("PolygonCollider")
        .inherit<Collider>()
        .property("points", &PolygonCollider::points, &PolygonCollider::set_points)
        .range(-limits::kExtent, limits::kExtent);
}

}  // namespace eng
