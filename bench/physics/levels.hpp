#pragma once
// A level-sized world built twice: through the bridge and with raw Box2D, body for body, fixture
// for fixture, in the same order and with the same materials and masses, so comparing their
// steps measures the bridge's own bookkeeping only.
//
// 1 ball, 150 static boxes, 20 kinematic bars turning, 40 static trigger areas.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigid_body.hpp"

namespace bench {

constexpr float kDt = 0.02f;
constexpr int kBoxes = 150;
constexpr int kBars = 20;
constexpr int kZones = 40;
constexpr float kBallRadius = 0.3f;
constexpr float kBounce = 0.8f;
// The bridge's defaults: collider friction and density, body angular damping and mass.
constexpr float kFriction = 0.4f;
constexpr float kDensity = 1.0f;
constexpr float kAngularDamping = 0.05f;
constexpr float kBallMass = 1.0f;
// Degrees a second, as game code gives it; Box2D gets it back in radians.
constexpr float kBarSpinDegrees = 1.5f / eng::kDegToRad;
const b2Vec2 kBallStart{0.5f, 22.0f};

inline b2Vec2 box_at(int i) {
    return {-14.0f + 2.0f * float(i % 15), 2.0f * float(i / 15)};
}
inline b2Vec2 bar_at(int i) {
    return {-13.0f + 2.8f * float(i % 10), 1.0f + 8.0f * float(i / 10)};
}
inline b2Vec2 sensor_at(int i) {
    return {-13.0f + 2.0f * float(i % 14), 1.0f + 6.0f * float(i / 14)};
}

// ---- raw Box2D ---------------------------------------------------------------------------

struct RawLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ball = nullptr;

    RawLevel() {
        // The bridge makes the bodies of rigid bodies first, then each collider's fixture (and
        // the static body of a collider without one) in creation order.
        ball = add_body(b2_dynamicBody, kBallStart, 0.0f);
        std::vector<b2Body*> bars;
        for (int i = 0; i < kBars; ++i)
            bars.push_back(add_body(b2_kinematicBody, bar_at(i), kBarSpinDegrees * eng::kDegToRad));
        b2CircleShape circle;
        circle.m_radius = kBallRadius;
        add_fixture(ball, circle, false);
        ball->SetMassData(&scaled_mass(*ball));
        for (int i = 0; i < kBoxes; ++i)
            add_fixture(add_body(b2_staticBody, box_at(i), 0.0f), box(0.5f, 0.25f), false);
        for (b2Body* bar : bars) add_fixture(bar, box(0.6f, 0.1f), false);
        for (int i = 0; i < kZones; ++i)
            add_fixture(add_body(b2_staticBody, sensor_at(i), 0.0f), box(0.4f, 0.4f), true);
    }
    b2Body* add_body(b2BodyType type, b2Vec2 at, float spin) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = at;
        bd.angularVelocity = spin;
        // Rigid bodies carry the component's damping; a collider's own static body has none.
        if (type != b2_staticBody) bd.angularDamping = kAngularDamping;
        return world.CreateBody(&bd);
    }
    static b2PolygonShape box(float hx, float hy) {
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        return shape;
    }
    static void add_fixture(b2Body* body, const b2Shape& shape, bool sensor) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = kFriction;
        fd.restitution = body->GetType() == b2_dynamicBody ? kBounce : 0.0f;
        fd.density = kDensity;
        fd.isSensor = sensor;
        body->CreateFixture(&fd);
    }
    // The scene's mass over the density's, the inertia scaled alike.
    static b2MassData& scaled_mass(b2Body& body) {
        static b2MassData md;
        body.GetMassData(&md);
        float k = kBallMass / md.mass;
        md.I *= k;
        md.mass = kBallMass;
        return md;
    }
    void step() {
        world.Step(kDt, 8, 3);
        if (ball->GetPosition().y < -4.0f) ball->SetTransform(kBallStart, 0.0f);
    }
};

// ---- through the bridge ------------------------------------------------------------------

struct BridgeLevel {
    eng::Runtime runtime;
    eng::PhysicsSystem physics{runtime};
    eng::Object* ball = nullptr;
    std::vector<eng::Object*> bars;
    bool spin_by_writes = false;

    explicit BridgeLevel(bool spin_by_writes_) : spin_by_writes(spin_by_writes_) {
        eng::register_physics_components();
        runtime.add_system(&physics);
        runtime.provide<eng::PhysicsSystem>(&physics);
        ball = &make("Ball", kBallStart);
        make_body(*ball, "dynamic");
        auto& c = add<eng::CircleCollider>(*ball);
        c.set_radius(kBallRadius);
        c.set_bounciness(kBounce);
        for (int i = 0; i < kBoxes; ++i)
            add<eng::BoxCollider>(make("Box", box_at(i))).set_size({1.0f, 0.5f});
        for (int i = 0; i < kBars; ++i) {
            eng::Object& bar = make("Bar", bar_at(i));
            eng::RigidBody& rb = make_body(bar, "kinematic");
            if (!spin_by_writes) rb.set_angular_velocity(kBarSpinDegrees);
            add<eng::BoxCollider>(bar).set_size({1.2f, 0.2f});
            bars.push_back(&bar);
        }
        for (int i = 0; i < kZones; ++i) {
            auto& s = add<eng::BoxCollider>(make("Zone", sensor_at(i)));
            s.set_size({0.8f, 0.8f});
            s.set_trigger(true);
        }
    }
    eng::Object& make(const char* name, b2Vec2 at) {
        eng::Object& o = runtime.create_object(name);
        o.set_position({at.x, at.y, 0.0f});
        return o;
    }
    template <class T>
    T& add(eng::Object& o) {
        T& c = o.add<T>();
        runtime.awaken(c);
        return c;
    }
    eng::RigidBody& make_body(eng::Object& o, const char* type) {
        auto& rb = add<eng::RigidBody>(o);
        rb.set_body(type);
        return rb;
    }
    void before_step() {
        if (spin_by_writes)
            for (eng::Object* bar : bars) bar->rotate(kBarSpinDegrees * kDt);
        if (ball->position().y < -4.0f) ball->set_position({kBallStart.x, kBallStart.y, 0.0f});
    }
    void frame() {
        before_step();
        runtime.frame(kDt);
    }
    void step() {
        before_step();
        physics.physics_step(kDt);
    }
};

}  // namespace bench
