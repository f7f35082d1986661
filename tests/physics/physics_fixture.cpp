/*
 * Builds small physics scenes for the tests and records what their objects hear. The PhysicsTest
 * constructor registers the component classes and hooks the physics system into the runtime before
 * a test makes objects. Frames of 0.02 s then drive the simulation, and ContactLog copies each
 * contact it is given into a list before it runs the test's own reaction.
 */
#include "physics_fixture.hpp"

#include <box2d/box2d.h>

namespace test {

using namespace eng;

int ContactLog::count(const std::string& kind) const {
    int n = 0;
    for (const auto& h : heard) n += h.kind == kind;
    return n;
}

const Heard* ContactLog::first(const std::string& kind) const {
    for (const auto& h : heard)
        if (h.kind == kind) return &h;
    return nullptr;
}

void ContactLog::hear(const std::string& kind, const Contact& c) {
    // Reactions may create or destroy bodies, which Box2D forbids while its world is locked, so
    // contacts must be delivered after the step.
    EXPECT_FALSE(runtime().service<PhysicsSystem>()->world().IsLocked());
    Heard h{kind,
            c.other_name,
            c.other_tag,
            c.other,
            c.self_collider,
            c.other_collider,
            c.relative_velocity,
            c.point,
            runtime().physics_step_count()};
    heard.push_back(h);
    // The reaction gets the local copy, so its reference stays good even if the list grows
    // meanwhile.
    if (react) react(*this, h);
}

PhysicsTest::PhysicsTest() {
    register_physics_components();
    Registry::instance().add<ContactLog>("ContactLog");
    runtime.add_system(&physics);
    runtime.provide<PhysicsSystem>(&physics);
}

Object& PhysicsTest::make(const std::string& name, Vec2 at, Object* parent) {
    Object& o = runtime.create_object(name, parent);
    o.set_position({at.x, at.y, 0.0f});
    return o;
}

Object& PhysicsTest::ball(const std::string& name, Vec2 at, float r) {
    Object& o = make(name, at);
    o.set_tag("Player");
    body(o, BodyType::Dynamic);
    add<CircleCollider>(o).set_radius(r);
    add<ContactLog>(o);
    return o;
}

Object& PhysicsTest::box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
    Object& o = make(name, at);
    o.set_tag("Floor");
    auto& c = add<BoxCollider>(o);
    c.set_size(size);
    c.set_trigger(trigger);
    add<ContactLog>(o);
    return o;
}

RigidBody& PhysicsTest::body(Object& o, BodyType type) {
    RigidBody& rb = add<RigidBody>(o);
    rb.set_body(to_string(type));
    return rb;
}

void PhysicsTest::frames(int n) {
    for (int i = 0; i < n; ++i) runtime.frame(0.02f);
}

bool PhysicsTest::run_until(const std::function<bool()>& pred, int limit) {
    for (int i = 0; i < limit; ++i) {
        // A frame runs before the first check, so even a condition that already holds costs one
        // frame.
        runtime.frame(0.02f);
        if (pred()) return true;
    }
    return false;
}

}  // namespace test
