// Blocks and falling platforms are smashed by weapons and saws entering their trigger area, and
// by nothing else; the burst appears where the element stood.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/elements/bloque_rompible.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::body;
using elements_test::count_named;
using elements_test::first_named;
using elements_test::ground;
using elements_test::place;
using elements_test::scene;

// One body dropped on one element, and whether the element should break.
struct SmashCase {
    const char* element;  // template
    const char* tag;      // of the body dropped onto it
    bool smashed;
};

class SmashTest : public ::testing::TestWithParam<SmashCase> {};

TEST_P(SmashTest, DroppedBodySmashesOnlyWhenAWeaponOrASaw) {
    const SmashCase& c = GetParam();
    scenario::Harness h;
    ASSERT_TRUE(h.load_text("smash", scene({ground({0, -1}), place(c.element, "element", {0, 0}),
                                            body("probe", c.tag, {0, 2.5f})})));
    h.frames(2);
    // Copied before the body lands, because a smashed element can no longer be asked for its
    // position.
    eng::Vec3 where = h.object("element").position();
    int bursts = 0;
    std::optional<eng::Vec3> burst_at;
    // A burst is short-lived, so it is looked for after every frame. The maximum would reveal two
    // bursts at once, and the position is kept from the first sighting.
    for (int i = 0; i < 90; ++i) {
        h.frames(1);
        bursts = std::max(bursts, count_named(h.rt(), "Burst"));
        if (eng::Object* b = first_named(h.rt(), "Burst"); b && !burst_at) burst_at = b->position();
    }
    EXPECT_EQ(!h.exists("element"), c.smashed);
    EXPECT_EQ(bursts, c.smashed ? 1 : 0);
    // Empty when nothing broke; the count above has already checked that this was expected.
    if (burst_at) {
        EXPECT_NEAR(burst_at->x, where.x, 0.05f);
        EXPECT_NEAR(burst_at->y, where.y, 0.05f);
    }
    // The burst is gone half a second after it came.
    EXPECT_EQ(count_named(h.rt(), "Burst"), 0);
    // The body that does the smashing must survive it, as must one that does nothing.
    EXPECT_TRUE(h.exists("probe"));
}

// Builds the full table: three elements with eight tags apiece make 24 cases, of which the six
// with "Armas" or "Sierra" smash.
std::vector<SmashCase> smash_cases() {
    std::vector<SmashCase> out;
    for (const char* element : {"breakable_block", "dynamic_block", "falling_platform"}) {
        out.push_back({element, "Armas", true});
        out.push_back({element, "Sierra", true});
        for (const char* tag :
             {"Pelota", "Enemy", "Plataformas", "BloqueRompible", "BloqueDinamico", "Untagged"})
            out.push_back({element, tag, false});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, SmashTest, ::testing::ValuesIn(smash_cases()),
                         [](const auto& info) {
                             // Gives names such as breakable_block_Armas, unique because no pair
                             // of element and tag occurs twice.
                             return std::string(info.param.element) + "_" + info.param.tag;
                         });

TEST(SmashTest, RealSawSmashesABlockAndStaysAsItWas) {
    scenario::Harness h;
    ASSERT_TRUE(
        h.load_text("smash", scene({ground({0, -1}), place("breakable_block", "block", {0, 0}),
                                    place("saw", "saw", {0, 2})})));
    h.wait(1.0f);
    EXPECT_FALSE(h.exists("block"));
    ASSERT_TRUE(h.exists("saw"));
    EXPECT_EQ(h.object("saw").tag(), "Sierra");
    EXPECT_EQ(h.object("saw").local_scale(), (eng::Vec3{1, 1, 1}));
}

}  // namespace

namespace {

TEST(SmashTest, OnlyAWeaponInItsOwnTriggerAreaCounts) {
    // A saw's teeth touching the block's solid part is the saw's trigger, not the block's.
    scenario::Harness h;
    // The weapon is kept far from the block, so the contacts made by hand below are the only ones.
    ASSERT_TRUE(h.load_text("smash", scene({place("breakable_block", "block", {0, 0}),
                                            body("weapon", "Armas", {5, 5})})));
    h.frames(1);
    auto colliders = h.object("block").get_all<eng::BoxCollider>();
    ASSERT_EQ(colliders.size(), 2u);
    // Sorted by their trigger flag, so the test does not depend on the order of the colliders in
    // the template.
    eng::BoxCollider* solid = colliders[0]->trigger() ? colliders[1] : colliders[0];
    eng::BoxCollider* area = colliders[0]->trigger() ? colliders[0] : colliders[1];
    auto& block = h.get<game::BloqueRompible>("block");

    eng::Contact c = elements_test::contact_with(h.object("weapon"));
    // The same contact is sent twice with just self_collider changed, so that field alone decides
    // the outcome.
    c.self_collider = solid;
    block.on_trigger_enter(c);
    h.frames(1);
    EXPECT_TRUE(h.exists("block"));

    c.self_collider = area;
    block.on_trigger_enter(c);
    // A frame passes before the check, as it did after the ignored contact, so a removal put off
    // to the end of the frame would show in both cases.
    h.frames(1);
    EXPECT_FALSE(h.exists("block"));
}

}  // namespace
