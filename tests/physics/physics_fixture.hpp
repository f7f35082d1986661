#pragma once
// A runtime with the physics system, and a component that writes down every contact it hears.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigid_body.hpp"

namespace test {

struct Heard {
    std::string kind;  // "begin", "end", "enter", "exit"
    std::string other_name;
    std::string other_tag;
    eng::Object* other = nullptr;
    eng::Component* self_collider = nullptr;
    eng::Component* other_collider = nullptr;
    eng::Vec2 relative_velocity;
    eng::Vec2 point;
    std::uint64_t step = 0;
};

class ContactLog : public eng::Component {
  public:
    std::vector<Heard> heard;
    // Runs inside the callback, after the contact is written down.
    std::function<void(ContactLog&, const Heard&)> react;

    int count(const std::string& kind) const;
    const Heard* first(const std::string& kind) const;

    void on_collision_begin(const eng::Contact& c) override { hear("begin", c); }
    void on_collision_end(const eng::Contact& c) override { hear("end", c); }
    void on_trigger_enter(const eng::Contact& c) override { hear("enter", c); }
    void on_trigger_exit(const eng::Contact& c) override { hear("exit", c); }

  private:
    void hear(const std::string& kind, const eng::Contact& c);
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest();

    eng::Runtime runtime{eng::RuntimeConfig{.data_dir = SALTARIN_TEST_DIR "/physics/data"}};
    eng::PhysicsSystem physics{runtime};

    // Adds a component and runs its creation step.
    template <class T>
    T& add(eng::Object& o) {
        T& c = o.add<T>();
        runtime.awaken(c);
        return c;
    }
    eng::Object& make(const std::string& name, eng::Vec2 at, eng::Object* parent = nullptr);
    // A dynamic ball of radius r with a ContactLog.
    eng::Object& ball(const std::string& name, eng::Vec2 at, float r = 0.5f);
    // A static box (a collider with no rigid body) with a ContactLog.
    eng::Object& box(const std::string& name, eng::Vec2 at, eng::Vec2 size, bool trigger = false);
    eng::RigidBody& body(eng::Object& o, eng::BodyType type);
    ContactLog& log_of(eng::Object& o) { return *o.get<ContactLog>(); }
    void frames(int n);
    // Runs frames until pred holds, at most `limit`; true if it did.
    bool run_until(const std::function<bool()>& pred, int limit = 500);
};

}  // namespace test
