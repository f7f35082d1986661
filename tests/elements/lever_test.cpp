// Levers and the elements they drive, placed from their templates: every entry of the ball flips
// the lever and its clip, the elements turn at once, other things are ignored, and nothing is
// pushed at start-up. Then rotating bars, and the path marker on the editor overlay.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/render/debug_draw.hpp"
#include "engine/render/sprite.hpp"
#include "game/elements/movimiento_elemento_con_palanca.hpp"
#include "game/elements/palanca.hpp"
#include "tests/elements/element_scenes.hpp"
#include "tests/level/level_fixtures.hpp"

namespace {

using elements_test::body;
using elements_test::place;
using elements_test::scene;
using eng::Json;
using eng::Vec3;
using scenario::Harness;
using Strings = std::vector<std::string>;

// A lever at the origin driving spikes (out 1 to the right) and a platform (up 1), each with
// its own scene value of palancaActivada.
Json lever(bool on, bool spikes_on, bool platform_on) {
    // The target's position is an offset from the element that holds it, so these spikes run from
    // (2, 1) to (3, 1), and the platform below from (-3, 1) to (-3, 2). At speed 1 either trip
    // takes one second, which the waits in the tests are sized for.
    Json spikes = place("lever_spikes", "spikes", {2, 1});
    spikes["overrides"] = {
        {"target", {{"position", {1, 0}}}},
        {"lever_spikes",
         {{"components",
           {{"MovimientoElementoConPalanca", {{"speed", 1.0}, {"palancaActivada", spikes_on}}}}}}}};
    Json platform = place("lever_platform", "platform", {-3, 1});
    platform["overrides"] = {{"target", {{"position", {0, 1}}}},
                             {"lever_platform",
                              {{"components",
                                {{"MovimientoElementoConPalanca",
                                  {{"speed", 1.0}, {"palancaActivada", platform_on}}}}}}}};
    // Being children of the lever is all that ties the elements to it here; no field names them.
    // With the lever at the origin their offsets are also world positions.
    Json o = place("lever", "lever", {0, 0});
    o["overrides"] = {{"lever", {{"components", {{"Palanca", {{"activa", on}}}}}}}};
    o["children"] = {spikes, platform};
    return o;
}

// Fixture around one lever scene. A test calls load() first, since the accessors look objects up
// by id in the loaded scene.
class LeverTest : public ::testing::Test {
  protected:
    void load(bool on = false, bool spikes_on = false, bool platform_on = false) {
        // Ball and crate start ten or more units to the side, so neither meets the lever until a
        // test moves it or calls enter().
        ASSERT_TRUE(h.load_text(
            "lever", scene({lever(on, spikes_on, platform_on), body("ball", "Pelota", {10, 10}),
                            body("crate", "BloqueDinamico", {12, 10})})));
        // One step lets start-up run, so that start_, end and the freed marker can be read before
        // a test acts.
        h.steps(1);
    }
    game::Palanca& palanca() { return h.get<game::Palanca>("lever"); }
    game::MovimientoElementoConPalanca& driven(const char* id) {
        return h.get<game::MovimientoElementoConPalanca>(id);
    }
    // The ball (or another thing) entering the lever's trigger area, as the physics reports it.
    void enter(const char* who) {
        // Calls the lever's handler directly: the named object does not move and no time passes,
        // so two calls in a row fall within the same step.
        eng::Contact c = elements_test::contact_with(h.object(who));
        c.self_collider = h.object("lever").get<eng::Collider>();
        palanca().on_trigger_enter(c);
    }
    Vec3 at(const char* id) { return h.object(id).position(); }

    Harness h;
};

TEST_F(LeverTest, BallDroppedThroughItSwitchesItOnAndItsElementsTravelOut) {
    load();
    // Here the physics itself must report the entry: the ball is put above the lever and falls
    // through its area, without enter().
    h.object("ball").set_position({0, 3, 0});
    h.wait(1.0f);
    EXPECT_TRUE(palanca().activa);
    EXPECT_EQ(h.triggers("lever"), Strings{"ActivarPalanca"});
    EXPECT_TRUE(driven("spikes").palancaActivada);
    EXPECT_TRUE(driven("platform").palancaActivada);
    // Travel takes one second from the moment of the switch, so this is enough even if the ball
    // arrived late in the first wait.
    h.wait(1.5f);
    EXPECT_EQ(at("spikes"), driven("spikes").end);
    EXPECT_EQ(at("platform"), driven("platform").end);
    EXPECT_EQ(h.object("lever/handle").get<eng::Sprite>()->picture, "lever_on");
}

TEST_F(LeverTest, EnteringTwiceQuicklySwitchesOnAndStraightOffAgain) {
    load();
    enter("ball");
    enter("ball");
    EXPECT_FALSE(palanca().activa);
    // Both clips are recorded although no step ran between the entries, so the second one is not
    // swallowed as a repeat.
    EXPECT_EQ(h.triggers("lever"), (Strings{"ActivarPalanca", "DesactivarPalanca"}));
    EXPECT_FALSE(driven("spikes").palancaActivada);
    EXPECT_FALSE(driven("platform").palancaActivada);
    h.wait(0.5f);
    EXPECT_EQ(at("spikes"), driven("spikes").start_) << "heading home, so it stays there";
}

TEST_F(LeverTest, SwitchedMidTravelTheElementsTurnAtOnce) {
    load();
    enter("ball");
    h.steps(25);  // half-way: 0.5 of 1 at 1 unit per second
    const Vec3 half = at("spikes");
    EXPECT_NEAR(half.x - driven("spikes").start_.x, 0.5f, 1e-4f);
    enter("ball");
    h.steps(1);
    // A step is 0.02 s, so at speed 1 the spikes cover 0.02. Being already closer to home after a
    // single step rules out finishing the outward trip first.
    EXPECT_NEAR(at("spikes").x, half.x - 0.02f, 1e-5f) << "one step back toward home";
    // 24 steps of the way home remain after that one; the spare ones show that the spikes stop on
    // start_ and do not overshoot.
    h.steps(30);
    EXPECT_EQ(at("spikes"), driven("spikes").start_);
    // And out again, from home, on the next switch.
    enter("ball");
    // The full unit takes 50 steps, so ten are left over for resting at the end.
    h.steps(60);
    EXPECT_EQ(at("spikes"), driven("spikes").end);
}

TEST_F(LeverTest, OnlyTheBallSwitchesIt) {
    load();
    enter("crate");
    // The crate has already entered under its own tag. The lower-case "pelota" checks that the tag
    // is compared with its case.
    for (const char* tag : {"Armas", "Sierra", "Untagged", "Plataformas", "pelota"}) {
        h.object("crate").set_tag(tag);
        enter("crate");
    }
    EXPECT_FALSE(palanca().activa);
    // Six entries were made, an even number: had they all flipped the lever, activa would be false
    // again. The empty clip list is what catches that.
    EXPECT_TRUE(h.triggers("lever").empty());
    h.wait(0.5f);
    EXPECT_EQ(at("spikes"), driven("spikes").start_);
}

TEST_F(LeverTest, NothingIsPushedAtStartUp) {
    // The lever starts on, its spikes off and its platform on: each keeps its own value.
    load(true, false, true);
    // Longer than the one-second trip, so an element that was going to move has arrived by now.
    h.wait(1.5f);
    EXPECT_EQ(at("spikes"), driven("spikes").start_);
    EXPECT_EQ(at("platform"), driven("platform").end);
    EXPECT_TRUE(h.triggers("lever").empty());
    // The first switch turns the lever off, and both elements with it.
    enter("ball");
    EXPECT_EQ(h.triggers("lever"), Strings{"DesactivarPalanca"});
    // The spikes were off already and stay off: an element takes over the lever's new state and
    // does not flip its own, which would have sent them out.
    EXPECT_FALSE(driven("spikes").palancaActivada);
    EXPECT_FALSE(driven("platform").palancaActivada);
    h.wait(1.5f);
    EXPECT_EQ(at("platform"), driven("platform").start_);
}

TEST_F(LeverTest, TheMarkerIsFreedAndStaysPut) {
    load();
    eng::Object& marker = h.object("spikes/target");
    // Without a parent the marker no longer follows the spikes. Were it still their child, it
    // would travel along with them and the end point would move away as they approached.
    EXPECT_EQ(marker.parent(), nullptr);
    const Vec3 where = marker.position();
    // Freeing it must keep its world position: (2, 1) plus the offset (1, 0) gives (3, 1).
    EXPECT_EQ(where, driven("spikes").end);
    enter("ball");
    h.wait(2.0f);
    EXPECT_EQ(marker.position(), where);
}

// The level's puzzle in small: the ball's first jump runs through a lever, whose spikes travel
// onto the enemy and win the level.
TEST(LeverLevelTest, TheBallPullsTheLeverAndItsSpikesWinTheLevel) {
    Harness h;
    Json spikes = place("lever_spikes", "spikes", {3, 2.5f});
    // 2 units at speed 4 take half a second, which the waits below rely on. palancaActivada is
    // left to the template.
    spikes["overrides"] = {
        {"target", {{"position", {2, 0}}}},
        {"lever_spikes", {{"components", {{"MovimientoElementoConPalanca", {{"speed", 4.0}}}}}}}};
    Json o = place("lever", "lever", {1.5f, 0.2f});
    o["children"] = {spikes};
    ASSERT_TRUE(h.load_text(
        "13", scenario::fixture_level(Json::array({o, place("enemy", "enemy", {6, 2.5f})}))));
    h.wait(5.05f);
    // Twice the spikes' travel time, so spikes that set off without the lever would have arrived
    // and be noticed below.
    h.wait(1.0f);
    EXPECT_TRUE(h.exists("enemy")) << "nothing moves until the lever is pulled";
    EXPECT_EQ(h.object("spikes").position(),
              h.get<game::MovimientoElementoConPalanca>("spikes").start_);
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    h.wait(0.3f);
    // Checked before the longer wait, so a jump that misses the lever fails here and not as a
    // puzzling lack of victory.
    EXPECT_EQ(h.triggers("lever"), Strings{"ActivarPalanca"});
    h.wait(1.0f);
    EXPECT_FALSE(h.exists("enemy"));
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
}

// ---- rotating bars -------------------------------------------------------------------------

struct BarCase {
    const char* name;
    float step;
    float speed;
    // Its direction along z decides the sense of the turn and its length has no effect; a zero
    // axis, or one lying in the plane, gives no turn.
    Vec3 axis;
    float degrees_after_one_second;
};

class BarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTest, TurnsBySpeedTimesTimeAboutItsAxis) {
    const BarCase& c = GetParam();
    Harness h(SALTARIN_DATA_DIR, c.step);
    Json bar = place("rotating_bar", "bar", {0, 0});
    // Starting at 30 degrees shows that the turn is added to the placed rotation and does not
    // replace it.
    bar["overrides"] = {
        {"rotating_bar",
         {{"rotation", 30.0},
          {"components",
           {{"PaloGiratorio",
             {{"speed", c.speed}, {"rotation", {c.axis.x, c.axis.y, c.axis.z}}}}}}}}};
    ASSERT_TRUE(h.load_text("bar", scene({bar})));
    // Rounded, because a float quotient a hair below a whole number would lose a step if
    // truncated. A step of 0.02 gives 50 steps of 1.8 degrees at speed 90, and 0.005 gives 200 of
    // 0.45; both make 90.
    h.steps(int(std::lround(1.0f / c.step)));
    EXPECT_NEAR(h.object("bar").rotation(), 30.0f + c.degrees_after_one_second, 1e-3f);
}

// The name of a case becomes part of its test's name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarTest,
    ::testing::Values(BarCase{"QuarterTurnAtTheUsualStep", 0.02f, 90.0f, {0, 0, 1}, 90.0f},
                      BarCase{"QuarterTurnAtHalfTheStep", 0.01f, 90.0f, {0, 0, 1}, 90.0f},
                      BarCase{"QuarterTurnAtAQuarterOfTheStep", 0.005f, 90.0f, {0, 0, 1}, 90.0f},
                      BarCase{"QuarterTurnAtTwiceTheStep", 0.04f, 90.0f, {0, 0, 1}, 90.0f},
                      BarCase{"AxisLengthDoesNotMatter", 0.02f, 90.0f, {0, 0, 3}, 90.0f},
                      BarCase{"DownwardAxisTurnsClockwise", 0.02f, 90.0f, {0, 0, -1}, -90.0f},
                      BarCase{"NegativeSpeedTurnsClockwise", 0.02f, -45.0f, {0, 0, 1}, -45.0f},
                      BarCase{"AxisInThePlaneDoesNotTurnIt", 0.02f, 90.0f, {1, 0, 0}, 0.0f},
                      BarCase{"NoAxisNoTurn", 0.02f, 90.0f, {0, 0, 0}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarSweepTest, TheTurningBarSweepsTheBall) {
    // A bar turning clockwise comes down on a ball resting beside its pivot and shoves it.
    Harness h;
    Json bar = place("rotating_bar", "bar", {0, 0});
    bar["overrides"] = {
        {"rotating_bar",
         {{"components", {{"PaloGiratorio", {{"speed", -90.0}, {"rotation", {0, 0, 1}}}}}}}}};
    ASSERT_TRUE(h.load_text("bar", scene({bar, body("ball", "Pelota", {1.5f, -1.2f}),
                                          elements_test::ground({0, -2.2f})})));
    // The bar has turned 36 degrees by now. The ball's place is noted here, so its first settling
    // is not counted as the shove.
    h.wait(0.4f);
    const float x = h.object("ball").position().x;
    h.wait(1.5f);
    // The absolute value accepts a shove to either side.
    EXPECT_GT(std::abs(h.object("ball").position().x - x), 0.5f);
}

// ---- path marker ---------------------------------------------------------------------------

TEST(PathMarkerTest, DrawnOnlyWithTheOverlayOnAndBothEndsSet) {
    Harness h;
    eng::DebugDraw overlay;
    Json spikes = place("moving_spikes", "spikes", {1, 2});
    spikes["overrides"] = {{"target", {{"position", {3, 0}}}}};
    // This platform keeps its target object, but the marker component's "to" is cleared, so it has
    // one end and no path to draw.
    Json loose = place("moving_platform", "loose", {-4, -2});
    loose["overrides"] = {
        {"moving_platform", {{"components", {{"DibujarTarget", {{"to", nullptr}}}}}}}};
    ASSERT_TRUE(h.load_text("marker", scene({spikes, loose})));
    h.rt().provide<eng::DebugDraw>(&overlay);
    h.frames(1);
    EXPECT_TRUE(overlay.lines().empty()) << "nothing in normal play";
    EXPECT_TRUE(overlay.spheres().empty());

    overlay.set_enabled(true);
    h.frames(1);
    const eng::Color red{1, 0, 0, 1};
    // An ASSERT, since the lines below index the list and must not run on an empty one.
    ASSERT_EQ(overlay.lines().size(), 1u) << "the platform without an end draws nothing";
    EXPECT_EQ(overlay.lines()[0].a, eng::Vec2(1, 2));
    // The spikes' place (1, 2) plus the target's offset (3, 0).
    EXPECT_EQ(overlay.lines()[0].b, eng::Vec2(4, 2));
    EXPECT_EQ(overlay.lines()[0].color, red);
    ASSERT_EQ(overlay.spheres().size(), 2u);
    EXPECT_EQ(overlay.spheres()[0].centre, eng::Vec2(1, 2));
    EXPECT_EQ(overlay.spheres()[1].centre, eng::Vec2(4, 2));
    for (const auto& s : overlay.spheres()) {
        EXPECT_EQ(s.radius, 0.15f);
        EXPECT_EQ(s.color, red);
    }
    // The overlay is declared after the harness and so destroyed before it; withdrawing the
    // pointer keeps the runtime from holding a dead one. The cast gives the null its pointer type.
    h.rt().provide<eng::DebugDraw>(static_cast<eng::DebugDraw*>(nullptr));
}

}  // namespace
