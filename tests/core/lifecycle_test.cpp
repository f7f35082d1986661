// The order of a scene's creation and start-up, and of the work inside one frame.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using Lines = std::vector<std::string>;

// Checks the engine's order of work by comparing the trace with full lists of expected lines.
// Hooks set on a Probe make requests from the middle of a frame, and the list then shows when each
// request took effect. Physics steps are counted from scaled time, so several tests change the
// time scale or the step cap first.
class Lifecycle : public CoreTest {};

TEST_F(Lifecycle, EveryCreationStepInFileOrderBeforeAnyStartUp) {
    load("lifecycle");
    // The awakes are finished before the first start, so a start can count on the other objects of
    // its scene being awake. The hidden H and its child HC take part as well.
    EXPECT_EQ(trace(), (Lines{"A.awake", "B.awake", "C.awake", "H.awake", "HC.awake", "A.start",
                              "B.start", "C.start", "H.start", "HC.start"}));
    EXPECT_EQ(rt.scene_name(), "lifecycle");
}

// One frame of 0.04 s: two physics steps, the ordinary and late work, the delayed calls, the
// destructions, then the scene load asked for during the frame.
TEST_F(Lifecycle, FrameRunsStepsUpdateLateDelayedDestroyThenLoad) {
    load("lifecycle");
    trace().clear();
    probe("A").on_late = [&](Probe& a) {
        // With a delay of 0 the call still waits until the late work is over: C.ping comes after
        // C.late.
        probe("C").invoke("Ping", 0.0f);
        a.runtime().destroy(rt.find("B"));
        a.runtime().load_scene("second");
        // The load is only noted at this point; the old scene stays current until the end of the
        // frame.
        EXPECT_EQ(rt.scene_name(), "lifecycle");
    };
    rt.frame(0.04f);
    // B was marked during A's late work, so B.late is missing, and B goes before the load takes
    // the rest. S is awoken and started but gets no frame work yet.
    EXPECT_EQ(trace(),
              (Lines{"A.fixed", "B.fixed", "C.fixed", "A.fixed", "B.fixed", "C.fixed", "A.update",
                     "B.update", "C.update", "A.late", "C.late", "C.ping", "B.destroy", "A.destroy",
                     "C.destroy", "H.destroy", "HC.destroy", "S.awake", "S.start"}));
    EXPECT_EQ(rt.scene_name(), "second");
    EXPECT_EQ(rt.find("A"), nullptr);
    // The count belongs to the runtime and is not reset by the load.
    EXPECT_EQ(rt.physics_step_count(), 2u);
}

// steps is the total expected after the given number of frames of dt, with at most cap steps in
// one frame.
struct Steps {
    const char* what;
    float dt;
    int frames;
    float scale;
    int cap;
    std::uint64_t steps;
};

void PrintTo(const Steps& s, std::ostream* os) {
    *os << s.what;
}

class PhysicsSteps : public CoreTest, public ::testing::WithParamInterface<Steps> {};

// A step of 0.02 s of scaled time, as many as are due, never more than the cap in one frame.
TEST_P(PhysicsSteps, StepsDueOnScaledTime) {
    const Steps& s = GetParam();
    load("lifecycle");
    rt.set_time_scale(s.scale);
    rt.set_max_steps_per_frame(s.cap);
    trace().clear();
    frames(s.frames, s.dt);
    EXPECT_EQ(rt.physics_step_count(), s.steps);
    std::size_t fixed_a = 0;
    // The comparison adds 1 for a match and 0 otherwise. The count must agree with the runtime's
    // own, so a step that skipped A would show.
    for (const auto& line : trace()) fixed_a += line == "A.fixed";
    EXPECT_EQ(fixed_a, s.steps);
}

// Time left over is carried to the next frame: three 60ths are 0.05 s, which gives 2 steps and
// leaves 0.01 s. At half speed two frames of 0.04 s count as 0.04 s, again 2 steps. In
// "cap_of_three" each 0.5 s frame has 25 steps due but runs 3, so two frames make 6.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsSteps,
                         ::testing::Values(Steps{"three_60th_frames", 1.0f / 60, 3, 1, 8, 2},
                                           Steps{"one_step_frame", 0.02f, 1, 1, 8, 1},
                                           Steps{"fifty_frames_of_a_step", 0.02f, 50, 1, 8, 50},
                                           Steps{"short_frames", 0.01f, 3, 1, 8, 1},
                                           Steps{"sixty_60th_frames", 1.0f / 60, 60, 1, 8, 50},
                                           Steps{"half_speed", 0.04f, 2, 0.5f, 8, 2},
                                           Steps{"double_speed", 0.02f, 2, 2, 8, 4},
                                           Steps{"capped", 1.0f, 1, 1, 8, 8},
                                           Steps{"cap_of_three", 0.5f, 2, 1, 3, 6},
                                           Steps{"stopped", 1.0f / 60, 30, 0, 8, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Lifecycle, CappedFrameDropsItsBacklog) {
    load("lifecycle");
    rt.set_max_steps_per_frame(3);
    // Fifty steps are due and three run. The other 47 are dropped, otherwise the short frame below
    // would run three more instead of one.
    rt.frame(1.0f);
    EXPECT_EQ(rt.physics_step_count(), 3u);
    rt.frame(0.02f);
    EXPECT_EQ(rt.physics_step_count(), 4u);
}

TEST_F(Lifecycle, TimeScaleZeroStopsStepsAndTimeAndDelayedCalls) {
    load("lifecycle");
    Probe& a = probe("A");
    a.invoke("Ping", 0.1f);
    rt.set_time_scale(0.0f);
    trace().clear();
    frames(10, 1.0f / 60);
    EXPECT_EQ(rt.physics_step_count(), 0u);
    EXPECT_EQ(rt.time(), 0.0);
    EXPECT_EQ(rt.delta_time(), 0.0f);
    // Updates go on while time is stopped, but with a delta of 0.
    ASSERT_EQ(a.update_dts.size(), 10u);
    for (float dt : a.update_dts) EXPECT_EQ(dt, 0.0f);
    EXPECT_TRUE(events({"ping", "fixed"}).empty());
    EXPECT_EQ(rt.pending_calls(), 1u);

    rt.set_time_scale(1.0f);
    // Five frames make about 0.083 s, short of the 0.1 s delay; the sixth reaches it. The stopped
    // frames counted for nothing.
    frames(5, 1.0f / 60);
    EXPECT_TRUE(events({"ping"}).empty());
    rt.frame(1.0f / 60);
    EXPECT_EQ(events({"ping"}), (Lines{"A.ping"}));
    // Ten more frames show that the call is made once and does not repeat.
    frames(10, 1.0f / 60);
    EXPECT_EQ(events({"ping"}).size(), 1u);
    EXPECT_NEAR(a.update_dts.back(), 1.0f / 60, 1e-7f);
}

TEST_F(Lifecycle, NegativeOrInvalidTimeScaleStops) {
    load("lifecycle");
    rt.set_time_scale(-2.0f);
    EXPECT_EQ(rt.time_scale(), 0.0f);
    // A comparison with NaN is false, so a plain test for values below 0 would let it through.
    rt.set_time_scale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rt.time_scale(), 0.0f);
    frames(3, 0.02f);
    EXPECT_EQ(rt.physics_step_count(), 0u);
    EXPECT_EQ(rt.time(), 0.0);
}

// Hidden objects are created and started with their scene but get no per-frame or per-step work
// until shown.
TEST_F(Lifecycle, HiddenObjectsStartButGetNoFrameWorkUntilShown) {
    load("lifecycle");
    EXPECT_TRUE(probe("H").started());
    EXPECT_TRUE(probe("HC").started());
    // HC is hidden through its parent H.
    EXPECT_FALSE(rt.find("HC")->shown());
    trace().clear();
    frames(3, 1.0f / 60);
    for (const auto& line : trace()) {
        EXPECT_NE(line.rfind("H.", 0), 0u) << line;
        // "H." does not match a line of HC, so the child needs a check of its own.
        EXPECT_NE(line.rfind("HC.", 0), 0u) << line;
    }
    EXPECT_FALSE(probe("H").active());

    rt.find("H")->set_shown(true);
    trace().clear();
    rt.frame(0.02f);
    // Showing H brings HC back too. Neither has a start line here, because both were started with
    // the scene.
    EXPECT_EQ(trace(), (Lines{"A.fixed", "B.fixed", "C.fixed", "H.fixed", "HC.fixed", "A.update",
                              "B.update", "C.update", "H.update", "HC.update", "A.late", "B.late",
                              "C.late", "H.late", "HC.late"}));

    // Hiding a parent at run time stops its children too.
    rt.find("A")->set_shown(false);
    trace().clear();
    rt.frame(0.02f);
    for (const auto& line : trace()) {
        EXPECT_NE(line.rfind("A.", 0), 0u) << line;
        EXPECT_NE(line.rfind("B.", 0), 0u) << line;
    }
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameWork) {
    load("lifecycle");
    probe("C").set_enabled(false);
    trace().clear();
    rt.frame(0.02f);
    EXPECT_EQ(events({"update"}), (Lines{"A.update", "B.update"}));
    probe("C").set_enabled(true);
    trace().clear();
    rt.frame(0.02f);
    // C takes up its old place in the order once it is enabled again.
    EXPECT_EQ(events({"update"}), (Lines{"A.update", "B.update", "C.update"}));
}

// A component added by code after the scene loaded is awoken at once and started before its
// first frame work.
TEST_F(Lifecycle, ComponentAddedByCodeStartsBeforeItsFirstUpdate) {
    load("lifecycle");
    eng::Object& extra = rt.create_object("X");
    Probe& p = extra.add<Probe>();
    rt.awaken(p);
    EXPECT_EQ(trace().back(), "X.awake");
    trace().clear();
    rt.frame(0.02f);
    // The scene's own objects write to the same trace, so the lines of X are picked out by their
    // prefix.
    Lines x;
    for (const auto& line : trace())
        if (line.rfind("X.", 0) == 0) x.push_back(line);
    EXPECT_EQ(x, (Lines{"X.start", "X.fixed", "X.update", "X.late"}));
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// A system that writes its part of the frame into the trace.
class TraceSystem : public eng::System {
  public:
    void begin_frame(float) override { trace().push_back("sys.begin"); }
    void physics_step(float dt) override {
        // The step length stays at 0.02 s whatever the length of the frame, which is 0.04 s in the
        // test below.
        EXPECT_FLOAT_EQ(dt, 0.02f);
        trace().push_back("sys.step");
    }
    void end_frame(float) override { trace().push_back("sys.end"); }
    void object_destroyed(eng::Object& o) override {
        // The object already counts as gone when the system hears of it, yet its name can still be
        // read.
        EXPECT_FALSE(o.alive());
        trace().push_back("sys.gone " + o.name());
    }
    void scene_unloading() override { trace().push_back("sys.unloading"); }
    void scene_loaded() override { trace().push_back("sys.loaded"); }
};

TEST_F(Lifecycle, SystemsTakeTheirPlaceInTheFrame) {
    TraceSystem system;
    rt.add_system(&system);
    load("lifecycle");
    EXPECT_EQ(trace().back(), "sys.loaded");
    rt.find("H")->set_shown(true);
    // H is shown and then destroyed with its child before the trace is cleared, so neither appears
    // in the expected list.
    rt.destroy_now(rt.find("H"));
    probe("A").on_late = [&](Probe& a) {
        a.invoke("Ping", 0.0f);
        rt.destroy(rt.find("B"));
        rt.load_scene("second");
        a.on_late = nullptr;
    };
    trace().clear();
    rt.frame(0.04f);
    // The system's step follows the components' in both physics steps. Destructions asked for in
    // the frame come after sys.end, those of the old scene after sys.unloading, and sys.loaded
    // waits until S has started.
    EXPECT_EQ(trace(), (Lines{"sys.begin",  "A.fixed",   "B.fixed",    "C.fixed",       "sys.step",
                              "A.fixed",    "B.fixed",   "C.fixed",    "sys.step",      "A.update",
                              "B.update",   "C.update",  "A.late",     "C.late",        "A.ping",
                              "sys.end",    "B.destroy", "sys.gone B", "sys.unloading", "A.destroy",
                              "sys.gone A", "C.destroy", "sys.gone C", "S.awake",       "S.start",
                              "sys.loaded"}));
    // The system is a local of this test and goes before the fixture's runtime does, so it must be
    // taken out while it still exists.
    rt.remove_system(&system);
    trace().clear();
    rt.frame(0.02f);
    for (const auto& line : trace()) EXPECT_NE(line.rfind("sys.", 0), 0u) << line;
}

// Loading at once from inside a callback leaves the rest of the frame safe: the old scene's
// components are skipped, the new one's wait for their start.
TEST_F(Lifecycle, LoadAtOnceFromInsideAnUpdate) {
    load("lifecycle");
    probe("A").on_update = [&](Probe& a) {
        a.on_update = nullptr;
        EXPECT_TRUE(rt.load_scene_now("second"));
    };
    trace().clear();
    rt.frame(0.02f);
    // S is awoken and started inside A's update. It joins the late pass of the same frame but gets
    // its first update in the next one.
    EXPECT_EQ(events({"update", "late", "awake", "start"}),
              (Lines{"A.update", "S.awake", "S.start", "S.late"}));
    EXPECT_EQ(rt.scene_name(), "second");
    trace().clear();
    rt.frame(0.02f);
    EXPECT_EQ(events({"update"}), (Lines{"S.update"}));
}

}  // namespace
}  // namespace coretest
