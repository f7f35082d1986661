// Falling platforms: hanging until the ball lands, falling one second after the first landing
// however often it is touched, and smashed by weapons and saws at any time.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "game/elements/plataforma_cae_toque.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::body;
using elements_test::contact_with;
using elements_test::count_named;
using elements_test::place;
using elements_test::scene;
using scenario::Harness;

class FallingPlatformTest : public ::testing::Test {
  protected:
    void load(const std::vector<eng::Json>& extra = {}) {
        eng::Json objects = eng::Json::array({place("falling_platform", "platform", {0, 0})});
        for (const auto& o : extra) objects.push_back(o);
        ASSERT_TRUE(h.load_text("falling", elements_test::scene_of(objects)));
        h.frames(1);
    }
    game::PlataformaCaeToque& platform() { return h.get<game::PlataformaCaeToque>("platform"); }
    eng::BodyType type() { return h.get<eng::RigidBody>("platform").type(); }
    // Runs frames until `seconds` of game time have passed since `since`.
    void run_until(double since, double seconds) {
        while (h.rt().time() < since + seconds - 1e-6) h.frames(1);
    }

    Harness h;
};

TEST_F(FallingPlatformTest, StartsKinematicWithItsOwnBody) {
    load();
    EXPECT_EQ(type(), eng::BodyType::Kinematic);
    EXPECT_EQ(platform().rb2d.get(), &h.get<eng::RigidBody>("platform"));
    // Hanging still: no gravity on a kinematic body.
    h.wait(1.0f);
    EXPECT_NEAR(h.object("platform").position().y, 0.0f, 1e-5f);
}

TEST_F(FallingPlatformTest, ThreeTouchesWithinASecondFallOnceASecondAfterTheFirst) {
    load({body("ball", "Pelota", {10, 10})});
    eng::Object& ball = h.object("ball");
    double first = h.rt().time();
    platform().on_collision_begin(contact_with(ball));
    run_until(first, 0.3);
    platform().on_collision_begin(contact_with(ball));
    run_until(first, 0.6);
    platform().on_collision_begin(contact_with(ball));
    EXPECT_EQ(h.rt().pending_calls(), 3u) << "every touch schedules its own release";

    run_until(first, 0.98);
    EXPECT_EQ(type(), eng::BodyType::Kinematic);
    run_until(first, 1.02);
    EXPECT_EQ(type(), eng::BodyType::Dynamic);
    float y_at_release = h.object("platform").position().y;

    // The later releases change nothing more: it keeps falling under gravity alone.
    run_until(first, 2.0);
    EXPECT_EQ(h.rt().pending_calls(), 0u);
    EXPECT_EQ(type(), eng::BodyType::Dynamic);
    EXPECT_LT(h.object("platform").position().y, y_at_release - 1.0f);
}

TEST_F(FallingPlatformTest, OnlyTheBallReleasesIt) {
    load({body("crate", "BloqueDinamico", {0, 1.5f})});
    h.wait(2.5f);
    EXPECT_EQ(type(), eng::BodyType::Kinematic);
    EXPECT_EQ(h.rt().pending_calls(), 0u);
}

TEST_F(FallingPlatformTest, BallLandingDropsItOneSecondLater) {
    load({body("ball", "Pelota", {0, 1.5f})});
    // The ball reaches the platform within half a second; the platform waits a second more.
    double landed = -1.0;
    while (h.rt().time() < 1.0 && landed < 0.0) {
        h.frames(1);
        if (h.rt().pending_calls() > 0) landed = h.rt().time();
    }
    ASSERT_GE(landed, 0.0) << "the ball never landed";
    run_until(landed, 0.97);
    EXPECT_EQ(type(), eng::BodyType::Kinematic);
    run_until(landed, 1.03);
    EXPECT_EQ(type(), eng::BodyType::Dynamic);
    h.wait(1.0f);
    EXPECT_LT(h.object("platform").position().y, -1.0f);
}

TEST_F(FallingPlatformTest, SmashedBeforeItsReleaseStaysGoneAndTheReleaseDoesNothing) {
    // A saw dropped onto the hanging platform after the ball has touched it.
    load({body("ball", "Pelota", {10, 10})});
    platform().on_collision_begin(contact_with(h.object("ball")));
    ASSERT_EQ(h.rt().pending_calls(), 1u);
    h.frames(3);
    std::string error;
    auto tmpl = h.rt().loader().template_named("saw", error);
    ASSERT_TRUE(tmpl) << error;
    h.rt().instantiate(tmpl, {0, 1.6f, 0});
    h.wait(0.4f);
    EXPECT_FALSE(h.exists("platform"));
    EXPECT_EQ(count_named(h.rt(), "Burst"), 1);
    // The release came due with its target gone: dropped, nothing raised, nothing logged.
    h.wait(1.0f);
    EXPECT_FALSE(h.exists("platform"));
    EXPECT_EQ(h.rt().pending_calls(), 0u);
    EXPECT_TRUE(h.log_errors().empty());
}

TEST_F(FallingPlatformTest, SmashedWhileFalling) {
    // A saw held still below: the released platform comes down onto it.
    eng::Json saw = place("saw", "saw", {0, -3});
    saw["overrides"] = {{"saw", {{"components", {{"RigidBody", {{"body", "static"}}}}}}}};
    load({saw});
    platform().PlataformaCae();
    int bursts = 0;
    for (int i = 0; i < 90 && h.exists("platform"); ++i) {
        h.frames(1);
        bursts = std::max(bursts, count_named(h.rt(), "Burst"));
    }
    EXPECT_FALSE(h.exists("platform"));
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(h.exists("saw")) << "the saw is not changed";
}

}  // namespace
