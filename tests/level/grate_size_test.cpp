// Level 25's grate is crossed only at full size: a ball still shrunk from the tunnel drops
// between the bars however it rolls or hops at them, while the same ball grown back by the two
// growing pads rolls over, pushes the box and the saw wins.
#include <string>

#include <gtest/gtest.h>

#include "tests/level/scenario_harness.hpp"

namespace {

using eng::Vec3;

// The grate's mouth ledge in scene "25": its top and its middle.
constexpr float kMouthTop = -1.0f;
constexpr float kMouthX = -0.1f;
// Where the shelf behind the grate begins, and the bottom of the bars.
constexpr float kShelfX = 7.5f;
constexpr float kBarsBottom = -1.5f;

// Loads the level with the ball standing on the mouth at `scale`, and lets the countdown end.
bool start_on_the_mouth(scenario::Harness& h, float scale) {
    if (!h.load("25")) return false;
    eng::Object& ball = h.object("ball");
    ball.set_local_scale({scale, scale, 1.0f});
    ball.set_position({kMouthX, kMouthTop + 0.5f * scale + 0.02f, 0.0f});
    h.wait(5.05f);
    return true;
}

struct SmallCase {
    const char* name;
    const char* button;
    float wait;
};

class SmallBallOnTheGrate : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallBallOnTheGrate, FallsBetweenTheBarsAndNeverReachesTheShelf) {
    const SmallCase& c = GetParam();
    scenario::Harness h;
    ASSERT_TRUE(start_on_the_mouth(h, 0.75f));
    for (int i = 0; i < 6; ++i) {
        h.press(std::string("furniture/btn_") + c.button);
        h.wait(c.wait);
    }
    h.wait(3.0f);
    Vec3 at = h.object("ball").position();
    EXPECT_LT(at.x, kShelfX);
    EXPECT_LT(at.y, kBarsBottom) << "the small ball should lie in the pit under the grate";
    EXPECT_TRUE(h.exists("enemy"));
}

INSTANTIATE_TEST_SUITE_P(Presses, SmallBallOnTheGrate,
                         ::testing::Values(SmallCase{"quick_rolls", "down_right", 0.35f},
                                           SmallCase{"rolls", "down_right", 0.7f},
                                           SmallCase{"slow_rolls", "down_right", 1.1f},
                                           SmallCase{"quick_hops", "up_right", 0.35f},
                                           SmallCase{"hops", "up_right", 0.7f},
                                           SmallCase{"slow_hops", "up_right", 1.1f}),
                         [](const ::testing::TestParamInfo<SmallCase>& i) {
                             return std::string(i.param.name);
                         });

// The same rolls from the same place, with the size the two growing pads give back.
TEST(GrownBallOnTheGrate, RollsOverPushesTheBoxAndTheSawWins) {
    scenario::Harness h;
    ASSERT_TRUE(start_on_the_mouth(h, 0.75f * 1.2f * 1.2f));
    for (int i = 0; i < 8 && h.exists("enemy"); ++i) {
        h.press("furniture/btn_down_right");
        h.wait(0.7f);
    }
    h.wait(1.0f);
    EXPECT_FALSE(h.exists("enemy"));
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
}

}  // namespace
