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
    if (auto* physics = runtime().service<PhysicsSystem>()) physics->track(*this);
}

void RigidBody::changed() {
    if (system_) system_->body_changed(*this);
}

void RigidBody::set_body(std::string body) {
    body_ = std::move(body);
    changed();
}

void RigidBody::set_mass(float mass) {
    mass_ = mass;
    changed();
}

void RigidBody::set_gravity_scale(float scale) {
    gravity_scale_ = scale;
    changed();
}

void RigidBody::set_linear_damping(float damping) {
    linear_damping_ = damping;
    changed();
}

void RigidBody::set_angular_damping(float damping) {
    angular_damping_ = damping;
    changed();
}

void RigidBody::set_fixed_rotation(bool fixed) {
    fixed_rotation_ = fixed;
    changed();
}

BodyType RigidBody::type() const {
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

void RigidBody::set_angular_velocity(float degrees_per_second) {
    if (!limits::within(degrees_per_second, limits::kSpeed)) return refuse("angular velocity");
    if (b2Body* b = body_of(record_))
        b->SetAngularVelocity(degrees_per_second * kDegToRad);
    else
        pending_angular_ = degrees_per_second;
}

void RigidBody::add_impulse(Vec2 impulse) {
    if (!accepts(impulse, "impulse")) return;
    if (b2Body* b = body_of(record_))
        b->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    else if (type() == BodyType::Dynamic && mass_ > 0.0f)
        pending_velocity_ += impulse / mass_;
}

void RigidBody::add_force(Vec2 force) {
    if (!accepts(force, "force")) return;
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
    if (system_ && record_) system_->collider_changed(*record_);
}

void Collider::set_offset(Vec2 offset) {
    offset_ = offset;
    changed();
}

void Collider::set_trigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::set_friction(float friction) {
    friction_ = friction;
    changed();
}

void Collider::set_bounciness(float bounciness) {
    bounciness_ = bounciness;
    changed();
}

void Collider::set_density(float density) {
    density_ = density;
    changed();
}

void CircleCollider::set_radius(float radius) {
    radius_ = radius;
    changed();
}

void BoxCollider::set_size(Vec2 size) {
    size_ = size;
    changed();
}

void PolygonCollider::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    changed();
}

// ---- registration ------------------------------------------------------------------------

// Fields go through their setters, so scene loads and the driver's writes tell the physics.
void register_physics_components() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody")
        .property<std::string>(
            "body", [](const RigidBody& b) { return b.body(); },
            [](RigidBody& b, const std::string& v) { b.set_body(v); })
        .choices({"dynamic", "kinematic", "static"})
        .property<float>(
            "mass", [](const RigidBody& b) { return b.mass(); },
            [](RigidBody& b, const float& v) { b.set_mass(v); })
        // Zero or less is logged and taken as 1 when the body is made.
        .range(-limits::kMass, limits::kMass)
        .property<float>(
            "gravity_scale", [](const RigidBody& b) { return b.gravity_scale(); },
            [](RigidBody& b, const float& v) { b.set_gravity_scale(v); })
        .range(-limits::kFactor, limits::kFactor)
        .property<float>(
            "linear_damping", [](const RigidBody& b) { return b.linear_damping(); },
            [](RigidBody& b, const float& v) { b.set_linear_damping(v); })
        .range(0.0, limits::kFactor)
        .property<float>(
            "angular_damping", [](const RigidBody& b) { return b.angular_damping(); },
            [](RigidBody& b, const float& v) { b.set_angular_damping(v); })
        .range(0.0, limits::kFactor)
        .property<bool>(
            "fixed_rotation", [](const RigidBody& b) { return b.fixed_rotation(); },
            [](RigidBody& b, const bool& v) { b.set_fixed_rotation(v); })
        // Live values: read for dumps; writing them sets the body going or moves the object.
        .property<Vec2>(
            "velocity", [](const RigidBody& b) { return b.velocity(); },
            [](RigidBody& b, const Vec2& v) { b.set_velocity(v); })
        .range(-limits::kSpeed, limits::kSpeed)
        .property<float>(
            "angular_velocity", [](const RigidBody& b) { return b.angular_velocity(); },
            [](RigidBody& b, const float& w) { b.set_angular_velocity(w); })
        .range(-limits::kSpeed, limits::kSpeed)
        .property<Vec2>(
            "position", [](const RigidBody& b) { return b.position(); },
            [](RigidBody& b, const Vec2& p) {
                b.object().set_position({p.x, p.y, b.object().position().z});
            })
        .range(-limits::kCoordinate, limits::kCoordinate)
        .op("add_impulse", &RigidBody::add_impulse)
        .op("add_force", &RigidBody::add_force)
        .op("set_velocity", &RigidBody::set_velocity);
    r.add<Collider>("Collider")
        .property<Vec2>(
            "offset", [](const Collider& c) { return c.offset(); },
            [](Collider& c, const Vec2& v) { c.set_offset(v); })
        .range(-limits::kExtent, limits::kExtent)
        .property<bool>(
            "trigger", [](const Collider& c) { return c.trigger(); },
            [](Collider& c, const bool& v) { c.set_trigger(v); })
        .property<float>(
            "friction", [](const Collider& c) { return c.friction(); },
            [](Collider& c, const float& v) { c.set_friction(v); })
        .range(0.0, limits::kFactor)
        .property<float>(
            "bounciness", [](const Collider& c) { return c.bounciness(); },
            [](Collider& c, const float& v) { c.set_bounciness(v); })
        .range(0.0, limits::kFactor)
        .property<float>(
            "density", [](const Collider& c) { return c.density(); },
            [](Collider& c, const float& v) { c.set_density(v); })
        .range(0.0, limits::kMass);
    r.add<CircleCollider>("CircleCollider")
        .inherit<Collider>()
        .property<float>(
            "radius", [](const CircleCollider& c) { return c.radius(); },
            [](CircleCollider& c, const float& v) { c.set_radius(v); })
        .range(0.0, limits::kExtent);
    r.add<BoxCollider>("BoxCollider")
        .inherit<Collider>()
        .property<Vec2>(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, const Vec2& v) { c.set_size(v); })
        .range(-limits::kExtent, limits::kExtent);
    r.add<PolygonCollider>("PolygonCollider")
        .inherit<Collider>()
        .property<std::vector<Vec2>>(
            "points", [](const PolygonCollider& c) { return c.points(); },
            [](PolygonCollider& c, const std::vector<Vec2>& v) { c.set_points(v); })
        .range(-limits::kExtent, limits::kExtent);
}

}  // namespace eng
