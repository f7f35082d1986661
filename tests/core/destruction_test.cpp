// Destruction at once, at the end of the frame and after a delay: what still gets called, when
// references read as none, and that children go with their parents.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using Lines = std::vector<std::string>;

// Runs small scripted scenes and reads two things back: the trace of callbacks, and references
// taken before the object goes. destroy_now acts inside the call, while destroy marks the object,
// which gets no further updates and has its destroy callback at the end of the frame.
class Destruction : public CoreTest {};

TEST_F(Destruction, AtOnceFromAnUpdate) {
    load("lifecycle");
    eng::Ref<eng::Object> c = rt.find("C")->ref();
    // References to the object and to its component are kept apart because both must read as none
    // once the object goes.
    eng::Ref<Probe> c_probe = eng::ref_of(&probe("C"));
    probe("A").on_update = [&](Probe& a) {
        a.runtime().destroy_now(c.get());
        EXPECT_FALSE(c);
        EXPECT_FALSE(c_probe);
        EXPECT_EQ(c.get(), nullptr);
        EXPECT_EQ(rt.find("C"), nullptr);
        EXPECT_EQ(rt.find_by_id("c"), nullptr);
        // Clearing the hook limits the destruction to this frame, so the three frames run further
        // down find no second one.
        a.on_update = nullptr;
    };
    trace().clear();
    rt.frame(0.02f);
    // C had its physics step before A's update ran, so C.fixed is there, but its update and late
    // work are gone.
    EXPECT_EQ(trace(), (Lines{"A.fixed", "B.fixed", "C.fixed", "A.update", "C.destroy", "B.update",
                              "A.late", "B.late"}));
    trace().clear();
    frames(3, 0.02f);
    EXPECT_TRUE(events({"destroy"}).empty());
    // rfind with position 0 can match only at the start of the line, so this tests for the prefix
    // "C.".
    for (const auto& line : trace()) EXPECT_NE(line.rfind("C.", 0), 0u) << line;
}

TEST_F(Destruction, AtOnceFromAPhysicsStep) {
    load("lifecycle");
    probe("A").on_fixed = [&](Probe& a) {
        a.runtime().destroy_now(rt.find("C"));
        a.on_fixed = nullptr;
    };
    trace().clear();
    // 0.04 s holds two steps of 0.02 s. C goes during A's part of the first, so it gets no work in
    // either.
    rt.frame(0.04f);
    EXPECT_EQ(events({"fixed", "destroy"}),
              (Lines{"A.fixed", "C.destroy", "B.fixed", "A.fixed", "B.fixed"}));
}

TEST_F(Destruction, AtTheEndOfTheFrame) {
    load("lifecycle");
    eng::Ref<eng::Object> c = rt.find("C")->ref();
    probe("A").on_update = [&](Probe& a) {
        a.runtime().destroy(c.get());
        // The object still exists here, so the reference can be followed, but it is already
        // marked.
        EXPECT_TRUE(c->destroying());
        a.on_update = nullptr;
    };
    trace().clear();
    rt.frame(0.02f);
    // C misses its update and late work although it is destroyed only after B.late.
    EXPECT_EQ(trace(), (Lines{"A.fixed", "B.fixed", "C.fixed", "A.update", "B.update", "A.late",
                              "B.late", "C.destroy"}));
    EXPECT_FALSE(c);
    EXPECT_EQ(rt.find("C"), nullptr);
}

TEST_F(Destruction, ChildrenGoWithTheirParent) {
    load("lifecycle");
    eng::Ref<eng::Object> b = rt.find("B")->ref();
    eng::Ref<Probe> b_probe = eng::ref_of(&probe("B"));
    rt.destroy(rt.find("A"));
    // The mark reaches the child inside the destroy call, before any frame has run.
    EXPECT_TRUE(b->destroying());
    trace().clear();
    rt.frame(0.02f);
    EXPECT_EQ(events({"update", "destroy"}), (Lines{"C.update", "A.destroy", "B.destroy"}));
    EXPECT_FALSE(b);
    EXPECT_FALSE(b_probe);
    EXPECT_EQ(rt.find_key("A/B"), nullptr);

    // A child destroyed at once leaves its parent's children.
    eng::Object* h = rt.find("H");
    rt.destroy_now(rt.find("HC"));
    EXPECT_EQ(h->child_count(), 0u);
}

// frames_alive counts the frames the object must survive; the very next one must remove it.
struct Delay {
    const char* what;
    float delay;
    float scale;
    float dt;
    int frames_alive;
};

void PrintTo(const Delay& d, std::ostream* os) {
    *os << d.what;
}

// CoreTest already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second one.
class DestroyAfter : public CoreTest, public ::testing::WithParamInterface<Delay> {};

TEST_P(DestroyAfter, GoesWhenScaledTimeReachesTheDelay) {
    const Delay& d = GetParam();
    load("lifecycle");
    rt.set_time_scale(d.scale);
    eng::Ref<eng::Object> c = rt.find("C")->ref();
    rt.destroy(c.get(), d.delay);
    EXPECT_FALSE(c->destroying());
    frames(d.frames_alive, d.dt);
    EXPECT_TRUE(c) << "gone early, at " << rt.time();
    // Drops the earlier frames, so the check below sees only what the last frame did.
    trace().clear();
    rt.frame(d.dt);
    EXPECT_FALSE(c) << "still there at " << rt.time();
    // It still had its work in the frame it went at the end of.
    EXPECT_EQ(events({"destroy"}), (Lines{"C.destroy"}));
}

// At half speed a 0.02 s frame adds 0.01 s, so 1 s takes 100 frames and the object outlives 99.
// The float 0.02 lies slightly under 1/50, so fifty of them add up to a hair less than 1, yet the
// fiftieth frame must still count as reaching the delay.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyAfter,
                         ::testing::Values(Delay{"one_second", 1.0f, 1, 0.02f, 49},
                                           Delay{"half_speed", 1.0f, 0.5f, 0.02f, 99},
                                           Delay{"sixtieth_frames", 2.0f, 1, 1.0f / 60, 119}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Destruction, DelayWaitsWhileTimeIsStopped) {
    load("lifecycle");
    eng::Ref<eng::Object> c = rt.find("C")->ref();
    rt.destroy(c.get(), 0.1f);
    rt.set_time_scale(0.0f);
    // Two seconds of real time pass, twenty times the delay, but no scaled time does.
    frames(20, 0.1f);
    EXPECT_TRUE(c);
    rt.set_time_scale(1.0f);
    rt.frame(0.1f);
    EXPECT_FALSE(c);
}

TEST_F(Destruction, OnDestroyRunsOnce) {
    load("lifecycle");
    eng::Object* a = rt.find("A");
    rt.destroy(a);
    rt.destroy(a);
    rt.destroy(a, 0.5f);
    rt.destroy(rt.find("B"));
    rt.destroy_now(a);
    rt.destroy_now(a);
    rt.frame(0.02f);
    // Takes the clock to about 0.82 s, past the 0.5 s request made above, which must not bring a
    // second callback.
    frames(40, 0.02f);
    load("second");
    Lines a_or_b;
    // The load also destroys the rest of the old scene, so only the lines of A and B are kept.
    for (const auto& line : events({"destroy"}))
        if (line == "A.destroy" || line == "B.destroy") a_or_b.push_back(line);
    EXPECT_EQ(a_or_b, (Lines{"A.destroy", "B.destroy"}));
}

// An object kept across loads and asked to go is gone after the next load, even when the load
// comes outside a frame.
TEST_F(Destruction, KeptObjectAskedToGoBeforeALoadGoes) {
    load("keep");
    eng::Ref<eng::Object> music = rt.find("Music")->ref();
    rt.destroy(music.get());
    // The test runs no frame after the request, so the load itself has to carry it out, ahead of
    // the old scene's own Level.
    load("second");
    EXPECT_FALSE(music);
    EXPECT_EQ(events({"destroy"}), (Lines{"Music.destroy", "Level.destroy"}));
}

TEST_F(Destruction, NothingLeftAfterTheRuntimeGoes) {
    {
        // A runtime of its own is used because the fixture's outlives the test body; the end of
        // the block destroys this one, and the trace is read afterwards.
        eng::Runtime local(eng::RuntimeConfig{.data_dir = SALTARIN_TEST_DIR "/core/data"});
        ASSERT_TRUE(local.load_scene_now("lifecycle"));
        local.frame(0.02f);
        trace().clear();
    }
    EXPECT_EQ(events({"destroy"}),
              (Lines{"A.destroy", "B.destroy", "C.destroy", "H.destroy", "HC.destroy"}));
}

}  // namespace
}  // namespace coretest
