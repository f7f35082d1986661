// Growing and shrinking platforms: the ball's scale after each touch, first as the component
// hears single contacts, then with the ball really landing again and again.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "game/elements/plataforma_agrandar.hpp"
#include "game/elements/plataforma_disminuir.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::body;
using elements_test::contact_with;
using elements_test::place;
using elements_test::scene;
using eng::Vec3;

class SizePlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.load_text(
            "sizes", scene({place("growing_platform", "grow", {-5, 0}),
                            place("shrinking_platform", "shrink", {5, 0}),
                            body("ball", "Pelota", {0, 6}), body("crate", "Untagged", {3, 6})})));
        h.frames(1);
    }
    // One touch of `what` on the platform `platform` ('g' grows, 's' shrinks).
    void touch(char platform, eng::Object& what) {
        eng::Contact c = contact_with(what);
        if (platform == 'g')
            h.get<game::PlataformaAgrandar>("grow").on_collision_begin(c);
        else
            h.get<game::PlataformaDisminuir>("shrink").on_collision_begin(c);
    }
    eng::Object& ball() { return h.object("ball"); }

    scenario::Harness h;
};

void expect_scale(Vec3 got, Vec3 want, int step) {
    EXPECT_FLOAT_EQ(got.x, want.x) << "after touch " << step;
    EXPECT_FLOAT_EQ(got.y, want.y) << "after touch " << step;
    EXPECT_EQ(got.z, want.z) << "after touch " << step;
}

struct SizeCase {
    const char* name;
    Vec3 start;
    const char* touches;  // 'g' growing, 's' shrinking, in order
    std::vector<Vec3> after;
};

class SizeSequenceTest : public SizePlatformTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeSequenceTest, ScaleAfterEachTouch) {
    const SizeCase& c = GetParam();
    ball().set_local_scale(c.start);
    for (int i = 0; c.touches[i]; ++i) {
        touch(c.touches[i], ball());
        expect_scale(ball().local_scale(), c.after[i], i + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SizeSequenceTest,
    ::testing::Values(
        // Tested before growing: the fourth growth takes the ball past 1.8, then nothing more.
        SizeCase{"GrowsFourTimesThenStops",
                 {1, 1, 1},
                 "gggggg",
                 {{1.2f, 1.2f, 1},
                  {1.44f, 1.44f, 1},
                  {1.728f, 1.728f, 1},
                  {2.0736f, 2.0736f, 1},
                  {2.0736f, 2.0736f, 1},
                  {2.0736f, 2.0736f, 1}}},
        SizeCase{"ShrinksFourTimesThenStops",
                 {1, 1, 1},
                 "ssssss",
                 {{0.75f, 0.75f, 1},
                  {0.5625f, 0.5625f, 1},
                  {0.421875f, 0.421875f, 1},
                  {0.31640625f, 0.31640625f, 1},
                  {0.31640625f, 0.31640625f, 1},
                  {0.31640625f, 0.31640625f, 1}}},
        SizeCase{"GrowThenShrinkMultiply", {1, 1, 1}, "gs", {{1.2f, 1.2f, 1}, {0.9f, 0.9f, 1}}},
        // One axis at the limit is enough to refuse, and a refused touch leaves z alone too.
        SizeCase{"StretchedPastGrowLimitDoesNotGrow", {1.9f, 1.0f, 1}, "g", {{1.9f, 1.0f, 1}}},
        SizeCase{"ExactlyAtGrowLimitDoesNotGrow", {1.8f, 1.0f, 3}, "g", {{1.8f, 1.0f, 3}}},
        SizeCase{"ExactlyAtShrinkLimitDoesNotShrink", {1.0f, 0.35f, 3}, "s", {{1.0f, 0.35f, 3}}},
        SizeCase{"GrowingSetsZToOne", {1, 1, 3}, "g", {{1.2f, 1.2f, 1}}},
        SizeCase{"ShrinkingSetsZToOne", {1, 0.5f, 0}, "s", {{0.75f, 0.375f, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizePlatformTest, GrowThenShrinkIsExactlyTheFloatProduct) {
    touch('g', ball());
    touch('s', ball());
    EXPECT_EQ(ball().local_scale().x, 0.90000004f);
    EXPECT_EQ(ball().local_scale().y, 0.90000004f);
}

TEST_F(SizePlatformTest, TamanoActualHoldsTheScaleReadAtTheLastChangingTouch) {
    ball().set_local_scale({1.0f, 1.5f, 7.0f});
    touch('g', ball());
    EXPECT_EQ(h.get<game::PlataformaAgrandar>("grow").tamanoActual, (Vec3{1.0f, 1.5f, 1.0f}));
    // The next growth is refused (1.8 on y): the scratch value keeps the last accepted one.
    touch('g', ball());
    EXPECT_EQ(h.get<game::PlataformaAgrandar>("grow").tamanoActual, (Vec3{1.0f, 1.5f, 1.0f}));
    touch('s', ball());
    EXPECT_FLOAT_EQ(h.get<game::PlataformaDisminuir>("shrink").tamanoActual.y, 1.8f);
    EXPECT_EQ(h.get<game::PlataformaDisminuir>("shrink").tamanoActual.z, 1.0f);
}

TEST_F(SizePlatformTest, OnlyTheBallChangesSize) {
    eng::Object& crate = h.object("crate");
    touch('g', crate);
    touch('s', crate);
    EXPECT_EQ(crate.local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(h.get<game::PlataformaAgrandar>("grow").tamanoActual, (Vec3{}));
}

// The ball dropped on a platform, then hopped up from it again and again.
eng::Vec3 scale_after_landings(const char* platform, int landings, std::vector<float>& seen) {
    scenario::Harness h;
    EXPECT_TRUE(h.load_text("landings", scene({place(platform, "platform", {0, 0}),
                                               body("ball", "Pelota", {0, 1.5f})})));
    h.wait(1.2f);
    for (int i = 0; i < landings; ++i) {
        seen.push_back(h.object("ball").local_scale().x);
        h.get<eng::RigidBody>("ball").set_velocity({0.0f, 4.0f});
        h.wait(1.2f);
    }
    return h.object("ball").local_scale();
}

TEST(LandingTest, GrowsOncePerLanding) {
    // A grown ball is pushed clear of the platform but stays in touch: one growth per landing.
    std::vector<float> seen;
    Vec3 last = scale_after_landings("growing_platform", 6, seen);
    std::vector<float> want = {1.2f, 1.44f, 1.728f, 2.0736f, 2.0736f, 2.0736f};
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], want[i]) << "landing " << i + 1;
    EXPECT_EQ(last.z, 1.0f);
}

TEST(LandingTest, ShrinksToTheLimitOnTheFirstLanding) {
    // Each shrink lifts the smaller ball clear of the platform; it lands again at once, which is
    // a new touch: one landing takes it down to the smallest size, and there it stays.
    std::vector<float> seen;
    Vec3 last = scale_after_landings("shrinking_platform", 3, seen);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 0.31640625f) << "landing " << i + 1;
    EXPECT_EQ(last, (Vec3{0.31640625f, 0.31640625f, 1.0f}));
}

}  // namespace
