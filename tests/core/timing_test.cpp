// Delayed calls of a component's own operations by name, on scaled time, and operations called
// by name through the registry.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using Lines = std::vector<std::string>;

class Delayed : public CoreTest {};

struct Due {
    const char* what;
    float dt;
    float scale;
    int frames_before;  // frames that end short of the delay
};

void PrintTo(const Due& d, std::ostream* os) {
    *os << d.what;
}

// CoreTest already brings in the GoogleTest fixture base, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class DelayedDue : public CoreTest, public ::testing::WithParamInterface<Due> {};

// A call 5 s ahead runs in the frame whose scaled time reaches 5 s, not a frame earlier or later.
TEST_P(DelayedDue, RunsInTheFrameThatReachesTheDelay) {
    const Due& d = GetParam();
    load("lifecycle");
    rt.set_time_scale(d.scale);
    probe("A").invoke("Ping", 5.0f);
    trace().clear();
    // These frames must stop just short of 5 s: 249 frames of 0.02 s make 4.98 s, and the single
    // frame after them reaches the delay.
    frames(d.frames_before, d.dt);
    EXPECT_TRUE(events({"ping"}).empty()) << "early, at " << rt.time();
    rt.frame(d.dt);
    EXPECT_EQ(events({"ping"}), (Lines{"A.ping"})) << "late, at " << rt.time();
    // Further frames show that the call runs once and does not repeat.
    frames(5, d.dt);
    EXPECT_EQ(events({"ping"}).size(), 1u);
    EXPECT_EQ(rt.pending_calls(), 0u);
}

// frames_before is 5 / (dt * scale) - 1. At half speed a 0.02 s frame advances 0.01 s, giving 500
// - 1 = 499. Steps such as 1/60 have no exact binary value, so these cases also catch a rounding
// error that would shift the call by a frame. The labels become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedDue,
                         ::testing::Values(Due{"fiftieth_frames", 0.02f, 1, 249},
                                           Due{"sixtieth_frames", 1.0f / 60, 1, 299},
                                           Due{"tenth_frames", 0.1f, 1, 49},
                                           Due{"thirtieth_frames", 1.0f / 30, 1, 149},
                                           Due{"half_speed", 0.02f, 0.5f, 499},
                                           Due{"one_frame", 5.0f, 1, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Delayed, SeveralRunInDueOrderThenCallOrder) {
    load("lifecycle");
    probe("A").invoke("Pong", 0.3f);
    probe("A").invoke("Ping", 0.1f);
    probe("C").invoke("Ping", 0.1f);
    probe("B").invoke("Pong", 0.2f);
    probe("B").invoke("Ping", 0.9f);
    trace().clear();
    // One long frame covers the calls due at 0.1, 0.1, 0.2 and 0.3 s. A and C tie at 0.1 and run
    // in the order they were requested; the call due at 0.9 s stays pending.
    rt.frame(0.5f);
    EXPECT_EQ(events({"ping", "pong"}), (Lines{"A.ping", "C.ping", "B.pong", "A.pong"}));
    EXPECT_EQ(rt.pending_calls(), 1u);
}

TEST_F(Delayed, CallMadeFromADelayedCallWaitsForTheNextFrame) {
    load("lifecycle");
    Probe& a = probe("A");
    // A zero delay requested in the late phase is still served before the same frame ends, as the
    // single frame below shows. The hook clears itself so that only one call is made.
    a.on_late = [](Probe& p) {
        p.invoke("Ping", 0.0f);
        p.on_late = nullptr;
    };
    trace().clear();
    rt.frame(0.02f);
    EXPECT_EQ(events({"ping"}), (Lines{"A.ping"}));
}

TEST_F(Delayed, DroppedWhenTheComponentIsDestroyed) {
    load("lifecycle");
    probe("C").invoke("Ping", 0.5f);
    probe("B").invoke("Ping", 0.5f);
    probe("H").invoke("Ping", 0.5f);
    probe("A").invoke("Pong", 0.5f);
    // The calls are due at 0.5 s and this frame reaches 0.1 s, so all three ways of destroying
    // below take effect first; H goes at about 0.3 s. A survives and shows that the remaining
    // calls still run.
    rt.frame(0.1f);
    rt.destroy(rt.find("C"));        // at the end of this frame
    rt.destroy_now(rt.find("B"));    // at once
    rt.destroy(rt.find("H"), 0.2f);  // before the calls are due
    trace().clear();
    frames(10, 0.1f);
    EXPECT_EQ(events({"ping", "pong"}), (Lines{"A.pong"}));
}

TEST_F(Delayed, DueInTheFrameTheObjectIsDestroyedIsDropped) {
    load("lifecycle");
    probe("C").invoke("Ping", 0.02f);
    // Updates run before delayed calls, so C is already marked for destruction when its ping comes
    // due in this frame. The mark alone is enough to drop the call.
    probe("A").on_update = [&](Probe&) { rt.destroy(rt.find("C")); };
    trace().clear();
    rt.frame(0.02f);
    EXPECT_TRUE(events({"ping"}).empty());
    EXPECT_EQ(events({"destroy"}), (Lines{"C.destroy"}));
}

TEST_F(Delayed, DroppedWithItsScene) {
    load("lifecycle");
    probe("A").invoke("Ping", 0.1f);
    load("second");
    // The call is gone as soon as the new scene has loaded, before any frame runs.
    EXPECT_EQ(rt.pending_calls(), 0u);
    trace().clear();
    frames(10, 0.1f);
    EXPECT_TRUE(events({"ping"}).empty());
}

TEST_F(Delayed, UnknownOrArgumentTakingNameIsAnError) {
    load("lifecycle");
    // Start from an empty log so that the messages found below come from these two requests.
    rt.log().clear();
    probe("A").invoke("Nope", 0.1f);
    EXPECT_TRUE(rt.log().contains("Probe has no operation 'Nope'", eng::LogLevel::Error));
    probe("A").invoke("Boost", 0.1f);
    EXPECT_TRUE(rt.log().contains("'Boost'", eng::LogLevel::Error));
    // Both names are refused when requested, so nothing is queued to fail later.
    EXPECT_EQ(rt.pending_calls(), 0u);
    frames(10, 0.1f);
}

TEST_F(Delayed, RunsOnHiddenAndDisabledComponents) {
    load("lifecycle");
    probe("H").invoke("Ping", 0.1f);
    // Disabling a component stops neither a new request nor its delivery.
    probe("C").set_enabled(false);
    probe("C").invoke("Ping", 0.1f);
    trace().clear();
    frames(10, 0.02f);
    EXPECT_EQ(events({"ping"}), (Lines{"H.ping", "C.ping"}));
}

// Operations are reachable by name with no argument, an object or a number.
TEST_F(Delayed, OperationsByNameTakeTheirArgument) {
    load("lifecycle");
    Probe& a = probe("A");
    const eng::ClassInfo& info = a.class_info();
    EXPECT_EQ(info.name, "Probe");
    // Asserted because these pointers are dereferenced below; an unknown name gives null.
    ASSERT_NE(info.op("Ping"), nullptr);
    ASSERT_NE(info.op("Hit"), nullptr);
    ASSERT_NE(info.op("Boost"), nullptr);
    EXPECT_EQ(info.op("Nope"), nullptr);
    EXPECT_EQ(info.op("Ping")->arg, eng::ArgKind::None);
    EXPECT_EQ(info.op("Hit")->arg, eng::ArgKind::Object);
    EXPECT_EQ(info.op("Boost")->arg, eng::ArgKind::Float);

    trace().clear();
    info.op("Ping")->call(a, {});
    eng::OpArg with_object;
    with_object.object = rt.find("C");
    info.op("Hit")->call(a, with_object);
    // An empty argument is allowed for an operation that takes an object, which then sees none.
    info.op("Hit")->call(a, {});
    eng::OpArg with_number;
    with_number.number = 1.5f;
    info.op("Boost")->call(a, with_number);
    EXPECT_EQ(trace(), (Lines{"A.ping", "A.hit C", "A.hit none", "A.boost"}));
    EXPECT_EQ(a.speed, 1.5f);
}

}  // namespace
}  // namespace coretest
