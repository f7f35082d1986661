// One physics step of a level-sized scene: 1 ball, 150 static boxes, 20 kinematic bars turning,
// 40 static trigger areas. Through the bridge (a whole runtime frame, and the system's step
// alone) and with raw Box2D, side by side.
#include <memory>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigid_body.hpp"

namespace {

constexpr float kDt = 0.02f;
const b2Vec2 kBallStart{0.5f, 22.0f};

b2Vec2 box_at(int i) {
    return {-14.0f + 2.0f * float(i % 15), 2.0f * float(i / 15)};
}
b2Vec2 bar_at(int i) {
    return {-13.0f + 2.8f * float(i % 10), 1.0f + 8.0f * float(i / 10)};
}
b2Vec2 sensor_at(int i) {
    return {-13.0f + 2.0f * float(i % 14), 1.0f + 6.0f * float(i / 14)};
}

// ---- raw Box2D ---------------------------------------------------------------------------

struct RawLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ball = nullptr;

    RawLevel() {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = kBallStart;
        ball = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.restitution = 0.8f;
        ball->CreateFixture(&fd);
        for (int i = 0; i < 150; ++i) add_box(b2_staticBody, box_at(i), 0.5f, 0.25f, false, 0.0f);
        for (int i = 0; i < 20; ++i) add_box(b2_kinematicBody, bar_at(i), 0.6f, 0.1f, false, 1.5f);
        for (int i = 0; i < 40; ++i) add_box(b2_staticBody, sensor_at(i), 0.4f, 0.4f, true, 0.0f);
    }
    void add_box(b2BodyType type, b2Vec2 at, float hx, float hy, bool sensor, float spin) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = at;
        bd.angularVelocity = spin;
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
    }
    void step() {
        world.Step(kDt, 8, 3);
        if (ball->GetPosition().y < -4.0f) ball->SetTransform(kBallStart, 0.0f);
    }
};

void BM_RawBox2DStep(benchmark::State& state) {
    RawLevel level;
    for (int i = 0; i < 100; ++i) level.step();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_RawBox2DStep);

// ---- through the bridge ------------------------------------------------------------------

struct BridgeLevel {
    eng::Runtime runtime;
    eng::PhysicsSystem physics{runtime};
    eng::Object* ball = nullptr;
    std::vector<eng::Object*> bars;

    explicit BridgeLevel(bool spin_by_writes) {
        eng::register_physics_components();
        runtime.add_system(&physics);
        runtime.provide<eng::PhysicsSystem>(&physics);
        ball = &make("Ball", kBallStart);
        make_body(*ball, "dynamic");
        auto& c = add<eng::CircleCollider>(*ball);
        c.radius = 0.3f;
        c.bounciness = 0.8f;
        for (int i = 0; i < 150; ++i)
            add<eng::BoxCollider>(make("Box", box_at(i))).size = {1.0f, 0.5f};
        for (int i = 0; i < 20; ++i) {
            eng::Object& bar = make("Bar", bar_at(i));
            eng::RigidBody& rb = make_body(bar, "kinematic");
            if (!spin_by_writes) rb.set_angular_velocity(1.5f / eng::kDegToRad);
            add<eng::BoxCollider>(bar).size = {1.2f, 0.2f};
            bars.push_back(&bar);
        }
        for (int i = 0; i < 40; ++i) {
            auto& s = add<eng::BoxCollider>(make("Zone", sensor_at(i)));
            s.size = {0.8f, 0.8f};
            s.trigger = true;
        }
        spin_ = spin_by_writes;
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
        rb.body = type;
        return rb;
    }
    void before_step() {
        if (spin_)
            for (eng::Object* bar : bars) bar->rotate(1.5f / eng::kDegToRad * kDt);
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
    bool spin_ = false;
};

void BM_BridgeFrame(benchmark::State& state) {
    BridgeLevel level(false);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.frame();
}
BENCHMARK(BM_BridgeFrame);

void BM_BridgeStep(benchmark::State& state) {
    BridgeLevel level(false);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_BridgeStep);

// The bars turned by writes of their rotation, as game code does.
void BM_BridgeStepKinematicWrites(benchmark::State& state) {
    BridgeLevel level(true);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_BridgeStepKinematicWrites);

}  // namespace
