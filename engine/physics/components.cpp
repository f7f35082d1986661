#include <box2d/box2d.h>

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

BodyType RigidBody::type() const {
    if (record_) return record_->type;
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (body == to_string(t)) return t;
    return BodyType::Dynamic;
}

void RigidBody::set_type(BodyType type) {
    body = to_string(type);
    // Applied now when Box2D allows it, else at the next step.
    if (system_) system_->apply_type(*this);
}

Vec2 RigidBody::velocity() const {
    if (b2Body* b = body_of(record_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return pending_velocity_;
}

void RigidBody::set_velocity(Vec2 velocity) {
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
    if (b2Body* b = body_of(record_))
        b->SetAngularVelocity(degrees_per_second * kDegToRad);
    else
        pending_angular_ = degrees_per_second;
}

void RigidBody::add_impulse(Vec2 impulse) {
    if (b2Body* b = body_of(record_))
        b->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    else if (type() == BodyType::Dynamic && mass > 0.0f)
        pending_velocity_ += impulse / mass;
}

void RigidBody::add_force(Vec2 force) {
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
    return mass;
}

// ---- Collider ----------------------------------------------------------------------------

void Collider::awake() {
    if (auto* physics = runtime().service<PhysicsSystem>()) physics->track(*this);
}

bool Collider::attached() const {
    return record_ && record_->fixture;
}

// ---- registration ------------------------------------------------------------------------

void register_physics_components() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody")
        .choice("body", &RigidBody::body, {"dynamic", "kinematic", "static"})
        .field("mass", &RigidBody::mass)
        .field("gravity_scale", &RigidBody::gravity_scale)
        .field("linear_damping", &RigidBody::linear_damping)
        .field("angular_damping", &RigidBody::angular_damping)
        .field("fixed_rotation", &RigidBody::fixed_rotation)
        // Live values: read for dumps; writing them sets the body going or moves the object.
        .property<Vec2>(
            "velocity", [](const RigidBody& b) { return b.velocity(); },
            [](RigidBody& b, const Vec2& v) { b.set_velocity(v); })
        .property<float>(
            "angular_velocity", [](const RigidBody& b) { return b.angular_velocity(); },
            [](RigidBody& b, const float& w) { b.set_angular_velocity(w); })
        .property<Vec2>(
            "position", [](const RigidBody& b) { return b.position(); },
            [](RigidBody& b, const Vec2& p) {
                b.object().set_position({p.x, p.y, b.object().position().z});
            })
        .op("add_impulse", &RigidBody::add_impulse)
        .op("add_force", &RigidBody::add_force)
        .op("set_velocity", &RigidBody::set_velocity);
    r.add<Collider>("Collider")
        .field("offset", &Collider::offset)
        .field("trigger", &Collider::trigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("density", &Collider::density);
    r.add<CircleCollider>("CircleCollider")
        .inherit<Collider>()
        .field("radius", &CircleCollider::radius);
    r.add<BoxCollider>("BoxCollider").inherit<Collider>().field("size", &BoxCollider::size);
    r.add<PolygonCollider>("PolygonCollider")
        .inherit<Collider>()
        .field("points", &PolygonCollider::points);
}

}  // namespace eng
