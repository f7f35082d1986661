// Moving spikes and moving platforms placed from their templates and played step by step: the
// rest at each end, the waypoint's flip on arrival, the platform's delay, a waypoint on the
// element itself, and what a kinematic platform moved by its position does to the ball.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "game/elements/movimiento_plataformas.hpp"
#include "game/elements/pincho_movimiento.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::body;
using elements_test::place;
using elements_test::scene;
using eng::Json;
using eng::Vec3;
using scenario::Harness;

// A placement of a travelling template with its waypoint at `offset` from it and the
// component's fields overridden.
Json travelling(const std::string& tmpl, const std::string& id, eng::Vec2 at, eng::Vec2 offset,
                const std::string& component, Json fields) {
    Json o = place(tmpl, id, at);
    o["overrides"] = {{"target", {{"position", {offset.x, offset.y}}}},
                      {tmpl, {{"components", {{component, std::move(fields)}}}}}};
    return o;
}

class SpikeTest : public ::testing::Test {
  protected:
    void load(float wait, float speed, eng::Vec2 offset = {0.09f, 0.0f}) {
        Json spikes = travelling("moving_spikes", "spikes", {2, 3}, offset, "PinchoMovimiento",
                                 {{"tiempoEspera", wait}, {"speed", speed}});
        ASSERT_TRUE(h.load_text("spikes", scene({spikes})));
    }
    game::PinchoMovimiento& spike() { return h.get<game::PinchoMovimiento>("spikes"); }
    Vec3 at() { return h.object("spikes").position(); }
    Vec3 waypoint() { return h.object("spikes/target").position(); }

    Harness h;
};

TEST_F(SpikeTest, StartUpFreesTheWaypointAndKeepsBothEnds) {
    load(1.0f, 1.0f, {0.0f, 2.5f});
    EXPECT_EQ(h.object("spikes/target").parent(), nullptr);
    EXPECT_EQ(spike().start_, Vec3(2, 3, 0));
    EXPECT_EQ(spike().end, Vec3(2, 5.5f, 0));
    EXPECT_EQ(waypoint(), spike().end);
}

TEST_F(SpikeTest, RestsThenTravelsLandsExactlyFlipsTheWaypointAndRestsAgain) {
    // 0.09 away at 0.02 a step: four whole steps and a short fifth that lands on the end.
    load(0.11f, 1.0f);
    const Vec3 start = spike().start_, end = spike().end;
    h.steps(5);  // 0.10 s of rest
    EXPECT_EQ(at(), start);
    EXPECT_EQ(waypoint(), end);
    h.steps(1);
    EXPECT_GT(at().x, start.x) << "moves once the rest is over";
    h.steps(3);
    EXPECT_LT(at().x, end.x);
    EXPECT_EQ(waypoint(), end);
    h.steps(1);
    EXPECT_EQ(at(), end) << "the short last step lands exactly";
    EXPECT_EQ(waypoint(), start) << "and the waypoint jumps in that same step";
    EXPECT_EQ(spike().tiempo, 0.0f);

    h.steps(5);
    EXPECT_EQ(at(), end) << "rests at the far end too";
    h.steps(1);
    EXPECT_LT(at().x, end.x);
    h.steps(4);
    EXPECT_EQ(at(), start);
    EXPECT_EQ(waypoint(), end);
}

TEST_F(SpikeTest, WithoutARestItLeavesEachEndTheStepAfterArriving) {
    // 0.03 away: one whole step and a short one.
    load(0.0f, 1.0f, {0.03f, 0.0f});
    const Vec3 start = spike().start_, end = spike().end;
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        h.steps(1);
        xs.push_back(at().x);
    }
    EXPECT_GT(xs[0], start.x) << "moves on the first step";
    EXPECT_EQ(xs[1], end.x);
    EXPECT_LT(xs[2], end.x) << "and leaves on the next";
    EXPECT_EQ(xs[3], start.x);
    EXPECT_GT(xs[4], start.x);
    EXPECT_EQ(xs[5], end.x);
}

TEST_F(SpikeTest, KinematicSpikesReachAStaticEnemy) {
    Json spikes = travelling("moving_spikes", "spikes", {0, 0}, {3, 0}, "PinchoMovimiento",
                             {{"tiempoEspera", 0.1}, {"speed", 4.0}});
    ASSERT_TRUE(h.load_text("spikes", scene({spikes, place("enemy", "enemy", {3, 0})})));
    h.wait(1.0f);
    EXPECT_FALSE(h.exists("enemy"));
}

// A waypoint on the element itself: it stays, and the waypoint keeps being put back there.
struct StillCase {
    const char* tmpl;
    const char* component;
    const char* wait_field;
};

class StartIsEndTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(StartIsEndTest, StaysWhereItIsAndSoDoesTheWaypoint) {
    const StillCase& c = GetParam();
    Harness h;
    Json o = travelling(c.tmpl, "it", {1, 1}, {0, 0}, c.component, {{c.wait_field, 0.0}});
    ASSERT_TRUE(h.load_text("still", scene({o})));
    for (int i = 0; i < 20; ++i) {
        h.steps(1);
        EXPECT_EQ(h.object("it").position(), Vec3(1, 1, 0));
        EXPECT_EQ(h.object("it/target").position(), Vec3(1, 1, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, StartIsEndTest,
    ::testing::Values(StillCase{"moving_spikes", "PinchoMovimiento", "tiempoEspera"},
                      StillCase{"moving_platform", "MovimientoPlataformas", "tiempoEmpezar"}),
    [](const auto& info) { return std::string(info.param.tmpl); });

// Nothing to travel to: no motion and nothing else.
TEST(NoWaypointTest, TravellingElementsWithoutATargetStayPut) {
    struct Case {
        const char* tmpl;
        const char* component;
    };
    for (const Case c : {Case{"moving_spikes", "PinchoMovimiento"},
                         Case{"moving_platform", "MovimientoPlataformas"},
                         Case{"lever_spikes", "MovimientoElementoConPalanca"}}) {
        Harness h;
        Json o = place(c.tmpl, "it", {1, 1});
        Json fields = {{"target", nullptr}};
        if (std::string(c.tmpl) == "lever_spikes") fields["palancaActivada"] = true;
        o["overrides"] = {{c.tmpl, {{"components", {{c.component, fields}}}}}};
        ASSERT_TRUE(h.load_text("untargeted", scene({o})));
        h.wait(3.0f);
        EXPECT_EQ(h.object("it").position(), Vec3(1, 1, 0)) << c.tmpl;
        EXPECT_NE(h.object("it/target").parent(), nullptr) << c.tmpl << ": left where it was";
        EXPECT_TRUE(h.log_errors().empty()) << c.tmpl;
    }
}

class PlatformTest : public ::testing::Test {
  protected:
    void load(float delay, float speed, eng::Vec2 offset, std::vector<Json> extra = {}) {
        Json platform =
            travelling("moving_platform", "platform", {0, 0}, offset, "MovimientoPlataformas",
                       {{"tiempoEmpezar", delay}, {"speed", speed}});
        Json objects = Json::array({platform});
        for (auto& o : extra) objects.push_back(std::move(o));
        ASSERT_TRUE(h.load_text("platform", elements_test::scene_of(objects)));
    }
    game::MovimientoPlataformas& platform() {
        return h.get<game::MovimientoPlataformas>("platform");
    }
    Vec3 at() { return h.object("platform").position(); }

    Harness h;
};

TEST_F(PlatformTest, StillForItsDelayThenShuttlesWithoutEverPausing) {
    // 0.05 away at 0.02 a step: three steps out, three back.
    load(0.15f, 1.0f, {0.05f, 0.0f});
    const Vec3 start = platform().start_, end = platform().end;
    h.steps(7);  // 0.14 s
    EXPECT_EQ(at(), start);
    int arrivals = 0;
    float last = at().x;
    for (int i = 0; i < 30; ++i) {
        h.steps(1);
        float x = at().x;
        EXPECT_NE(x, last) << "paused at step " << 8 + i;
        EXPECT_GE(x, start.x);
        EXPECT_LE(x, end.x);
        if (x == end.x || x == start.x) ++arrivals;
        last = x;
    }
    EXPECT_EQ(arrivals, 10);
    EXPECT_GT(platform().time, 0.7f) << "the clock is never reset";
}

TEST_F(PlatformTest, CarriesTheBallAlongAndLiftsIt) {
    // A platform going right and up; the ball dropped onto it rides with it.
    load(0.5f, 1.0f, {4.0f, 2.0f}, {body("ball", "Pelota", {0, 0.8f})});
    h.wait(0.5f);
    const Vec3 before = h.object("ball").position();
    ASSERT_NEAR(before.y, 0.75f, 0.05f) << "the ball rests on the platform";
    h.wait(2.0f);
    const Vec3 moved = at();
    const Vec3 ball = h.object("ball").position();
    EXPECT_GT(moved.x, 1.5f);
    EXPECT_NEAR(ball.y - moved.y, 0.75f, 0.05f) << "still on top, lifted with it";
    // Friction carries it, though a ball rolls back a little on a platform that slides away.
    EXPECT_GT(ball.x - before.x, 0.25f * moved.x) << "carried sideways";
}

TEST_F(PlatformTest, PushesTheBallItRunsInto) {
    // A platform sliding left at the speed cap meets a ball lying in its way.
    load(0.0f, 3.0f, {-8.0f, 0.0f},
         {body("ball", "Pelota", {-3, 0}), elements_test::ground({-3, -1.0f})});
    h.wait(1.5f);
    EXPECT_LT(h.object("ball").position().x, -4.0f);
    EXPECT_NE(h.get<eng::RigidBody>("ball").velocity().x, 0.0f);
}

}  // namespace
