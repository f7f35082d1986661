// The step toward a goal and the arrival test the travelling elements share, in single precision.
#include <gtest/gtest.h>

#include "game/elements/recorrido.hpp"

namespace {

using eng::Vec3;
using game::MismaPosicion;
using game::PasoHacia;

struct StepCase {
    const char* name;
    Vec3 from, goal;
    float d;
    Vec3 expected;
};

class TravelStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TravelStep, LandsOnTheGoalOrStepsByTheDistance) {
    const StepCase& c = GetParam();
    Vec3 got = PasoHacia(c.from, c.goal, c.d);
    // Exact: levels must play the same wherever they run.
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.z, c.expected.z);
}

// (3, 4, 0) is 5 away: a step of 1 is (0.6, 0.8) of it, computed as the game does.
constexpr float kX = 0.0f + 3.0f / 5.0f * 1.0f;
constexpr float kY = 0.0f + 4.0f / 5.0f * 1.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, TravelStep,
    ::testing::Values(
        StepCase{"PartWay", {0, 0, 0}, {3, 4, 0}, 1.0f, {kX, kY, 0}},
        StepCase{
            "OvershootLandsExactly", {1.0f, 2.0f, 0}, {1.01f, 2.0f, 0}, 0.02f, {1.01f, 2.0f, 0}},
        StepCase{"ExactlyTheDistanceLands", {0, 0, 0}, {0, 0.5f, 0}, 0.5f, {0, 0.5f, 0}},
        StepCase{"AlreadyThere", {2, 2, 0}, {2, 2, 0}, 0.3f, {2, 2, 0}},
        StepCase{"AlreadyThereEvenBackwards", {2, 2, 0}, {2, 2, 0}, -0.3f, {2, 2, 0}},
        StepCase{"ZeroSpeedStays", {0, 0, 0}, {1, 0, 0}, 0.0f, {0, 0, 0}},
        StepCase{"NegativeMovesAway", {0, 0, 0}, {1, 0, 0}, -0.5f, {-0.5f, 0, 0}},
        // Within reach but going backwards: it does not land.
        StepCase{"NegativeCloseStillMovesAway", {0, 0, 0}, {0.1f, 0, 0}, -0.5f, {-0.5f, 0, 0}},
        StepCase{"DepthIsPartOfTheDistance", {0, 0, 0}, {0, 0, 2}, 0.5f, {0, 0, 0.5f}},
        StepCase{"DepthCarriedAlong", {0, 0, -1}, {1, 0, -1}, 0.25f, {0.25f, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arrival, UnderOneHundredThousandthIsTheSamePoint) {
    EXPECT_TRUE(MismaPosicion({1, 1, 0}, {1, 1, 0}));
    EXPECT_TRUE(MismaPosicion({0, 0, 0}, {0.000009f, 0, 0}));
    EXPECT_TRUE(MismaPosicion({0, 0, 0}, {0.000006f, 0.000006f, 0}));  // 0.0000085 apart
    EXPECT_FALSE(MismaPosicion({0, 0, 0}, {0.00001f, 0, 0})) << "the bound is strict";
    EXPECT_FALSE(MismaPosicion({0, 0, 0}, {0.000008f, 0.000008f, 0}));  // 0.0000113 apart
    EXPECT_FALSE(MismaPosicion({0, 0, 0}, {0, 0, 0.00002f})) << "depth counts";
}

}  // namespace
