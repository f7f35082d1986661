// Sticky platforms stop whatever runs into them, ball or not: a bouncy body that would rebound
// from a plain platform stays where it met the sticky one.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::body;
using elements_test::place;
using elements_test::scene;

eng::Json plain_platform(eng::Vec2 at, float rotation) {
    return {{"id", "platform"},
            {"tag", "Plataformas"},
            {"position", {at.x, at.y}},
            {"rotation", rotation},
            {"components", {{{"type", "BoxCollider"}, {"size", {3, 0.5}}}}}};
}

struct StickyCase {
    const char* name;
    bool sticky;
    const char* tag;
    bool wall;  // met from the side at speed, else dropped on from above
    bool stops;
};

class StickyTest : public ::testing::TestWithParam<StickyCase> {};

TEST_P(StickyTest, BouncyBodyReboundsOnlyFromAPlainPlatform) {
    const StickyCase& c = GetParam();
    float rotation = c.wall ? 90.0f : 0.0f;
    eng::Json platform =
        c.sticky ? place("sticky_platform", "platform", {0, 0}) : plain_platform({0, 0}, rotation);
    if (c.sticky) platform["rotation"] = rotation;
    // A fully elastic body: only the platform's reaction can take its speed away.
    eng::Vec2 start = c.wall ? eng::Vec2{-3.0f, 0.0f} : eng::Vec2{0.0f, 3.0f};
    scenario::Harness h;
    ASSERT_TRUE(h.load_text("sticky", scene({platform, body("thing", c.tag, start, 1.0f)})));
    h.frames(1);
    if (c.wall) {
        h.get<eng::RigidBody>("thing").set_velocity({8.0f, 0.0f});
    }
    // How far it gets back from the platform once it has met it.
    const float contact = 0.25f + 0.5f;  // half the platform's thickness plus the radius
    bool met = false;
    float back = 0.0f;
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        eng::Vec3 p = h.object("thing").position();
        float distance = c.wall ? -p.x : p.y;
        met = met || distance < contact + 0.1f;
        if (met) back = std::max(back, distance - contact);
    }
    ASSERT_TRUE(met) << "it never reached the platform";
    if (c.stops)
        EXPECT_LT(back, 0.3f) << "it rebounded from a sticky platform";
    else
        EXPECT_GT(back, 1.0f) << "a plain platform should give the bounce back";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StickyTest,
    ::testing::Values(StickyCase{"PlainGivesTheBounceBack", false, "Untagged", false, false},
                      StickyCase{"PlainWallGivesTheBounceBack", false, "Untagged", true, false},
                      StickyCase{"StopsAThingDroppedOnIt", true, "Untagged", false, true},
                      StickyCase{"StopsACrate", true, "BloqueDinamico", false, true},
                      StickyCase{"StopsTheBall", true, "Pelota", false, true},
                      StickyCase{"StopsAThingThrownAtItsSide", true, "Untagged", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StickyTest, OnlyTheSpeedOfThatMomentIsCleared) {
    // Thrown at a sticky wall, the body stops there and then falls under gravity again.
    eng::Json wall = place("sticky_platform", "platform", {0, 0});
    wall["rotation"] = 90.0f;
    scenario::Harness h;
    ASSERT_TRUE(h.load_text("sticky", scene({wall, body("thing", "Untagged", {-3, 0}, 1.0f)})));
    h.frames(1);
    h.get<eng::RigidBody>("thing").set_velocity({8.0f, 0.0f});
    h.wait(1.0f);
    eng::Vec2 v = h.get<eng::RigidBody>("thing").velocity();
    EXPECT_NEAR(v.x, 0.0f, 0.2f);
    EXPECT_LT(v.y, -2.0f) << "gravity acts on it again after the stop";
}

}  // namespace
