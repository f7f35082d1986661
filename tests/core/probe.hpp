#pragma once
// Test-only components that write what happens to them into a shared trace, so tests can check
// the order of callbacks across objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/single_instance.hpp"

namespace coretest {

// "Object.event" lines in the order they happened.
std::vector<std::string>& trace();
// The trace lines that end with one of the given events (".update", ".start", ...).
std::vector<std::string> events(std::initializer_list<const char*> kinds);

class Probe : public eng::Component {
  public:
    std::int32_t count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    eng::Vec2 offset;
    eng::Vec3 spot;
    eng::Color tint;
    eng::Ref<eng::Object> target;
    eng::Ref<Probe> partner;
    eng::TemplateRef spawn;
    std::vector<std::int32_t> numbers;
    std::vector<eng::Ref<eng::Object>> targets;

    // Hooks a test sets to act from inside a callback.
    std::function<void(Probe&)> on_fixed, on_update, on_late;
    std::vector<float> update_dts;

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void fixed_update(float) override {
        note("fixed");
        if (on_fixed) on_fixed(*this);
    }
    void update(float dt) override {
        note("update");
        update_dts.push_back(dt);
        if (on_update) on_update(*this);
    }
    void late_update(float) override {
        note("late");
        if (on_late) on_late(*this);
    }
    void on_destroy() override { note("destroy"); }

    void ping() { note("ping"); }
    void pong() { note("pong"); }
    void hit(eng::Object* other) { note("hit " + (other ? other->name() : std::string("none"))); }
    void boost(float amount) {
        speed += amount;
        note("boost");
    }

    void note(const std::string& what) { trace().push_back(object().name() + "." + what); }
};

// A component with nothing on it, for references that ask for a Probe.
class Plain : public eng::Component {};

// A manager that keeps one live instance.
class Manager : public eng::Component {
  public:
    static eng::Ref<Manager> instance;
    bool claimed = false;
    void awake() override { claimed = eng::claim_single_instance(instance, this); }
};

void register_test_classes();

// A runtime on the fixture data, with the test classes registered and the trace cleared.
class CoreTest : public ::testing::Test {
  protected:
    CoreTest();
    eng::Runtime rt;

    // Loads a scene that must load.
    void load(std::string_view name);
    Probe& probe(std::string_view key);
    void frames(int count, float dt);
};

}  // namespace coretest
