// The element templates as levels place them: tag, name, body, solid and trigger colliders and
// the element's component with its effect.
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/sprite.hpp"
#include "game/elements/tierra_rebota.hpp"
#include "tests/elements/element_scenes.hpp"

namespace {

using elements_test::place;
using elements_test::scene;

// One row of the table, filled in by position, so a new field has to go into every row in the same
// place. No string may be left null: the body, effect and picture are compared as text, and the
// first character of effect_field is read directly.
struct TemplateCase {
    const char* tmpl;
    const char* tag;
    const char* name;
    const char* component;
    const char* body;  // "" when it has none of its own
    int solids;
    int triggers;
    const char* effect_field;  // "" when none
    const char* effect;
    const char* picture;  // on the object or its first child
};

class TemplateTest : public ::testing::TestWithParam<TemplateCase> {};

// Places one template alone in a scene under the id "it" and holds it against its row. The load is
// an ASSERT because every later check looks up that object. The checks after it are EXPECTs, so
// one run reports all the differences of a template.
TEST_P(TemplateTest, PlacedAsLevelsExpect) {
    const TemplateCase& c = GetParam();
    scenario::Harness h;
    ASSERT_TRUE(h.load_text("templates", scene({place(c.tmpl, "it", {0, 0})})));
    eng::Object& o = h.object("it");
    EXPECT_EQ(o.tag(), c.tag);
    EXPECT_EQ(o.name(), c.name);
    // The component is looked up by its class name as text, which lets one test body serve every
    // row without including each element's header.
    EXPECT_NE(o.get_by_class(c.component), nullptr);
    auto* rb = o.get<eng::RigidBody>();
    // A missing rigid body reads as the empty string, so a row with "" for its body passes when
    // the template has none, while "kinematic" or "dynamic" fails if the body was lost.
    EXPECT_EQ(rb ? rb->body() : std::string(), c.body);
    int solids = 0, triggers = 0;
    // Both counters are ints, so the conditional picks the variable itself and ++ raises it. The
    // saw, with one solid and one trigger collider, ends at 1 and 1.
    for (auto* col : o.get_all<eng::Collider>()) (col->trigger() ? triggers : solids)++;
    EXPECT_EQ(solids, c.solids);
    EXPECT_EQ(triggers, c.triggers);
    // An empty effect_field starts with the terminating zero and skips the check. Otherwise the
    // row names the field to read, as components differ: "explosion" on the enemy,
    // "explosion5Prefab" on the saw.
    if (*c.effect_field) {
        EXPECT_EQ(h.field("it", c.effect_field), c.effect);
    }
    auto* sprite = o.get_in_children<eng::Sprite>();
    // Stops here when there is no sprite, since the next line dereferences it.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->picture, c.picture);
}

// The lambda at the end turns the template's name into the test's name, so names must be unique
// and hold only letters, digits and underscores. Two rows may share a component: lever_spikes and
// lever_platform differ in tag, picture and colliders (0 solid and 1 trigger against 1 and 0).
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateTest,
    ::testing::Values(
        TemplateCase{"falling_platform", "Plataformas", "FallingPlatform", "PlataformaCaeToque",
                     "kinematic", 1, 1, "explosion", "explosion_small", "platform_falling"},
        TemplateCase{"growing_platform", "Plataformas", "GrowingPlatform", "PlataformaAgrandar", "",
                     1, 0, "", "", "platform_grow"},
        TemplateCase{"shrinking_platform", "Plataformas", "ShrinkingPlatform",
                     "PlataformaDisminuir", "", 1, 0, "", "", "platform_shrink"},
        TemplateCase{"sticky_platform", "Plataformas", "StickyPlatform", "PlataformaPegadiza", "",
                     1, 0, "", "", "platform_sticky"},
        TemplateCase{"dynamic_block", "BloqueDinamico", "DynamicBlock", "BloqueDinamico", "dynamic",
                     1, 1, "explosion", "explosion_small", "block_dynamic"},
        TemplateCase{"breakable_block", "BloqueRompible", "BreakableBlock", "BloqueRompible", "", 1,
                     1, "explosion", "explosion_small", "block_breakable"},
        TemplateCase{"enemy", "Enemy", "Enemy", "ControladorEnemigo", "", 1, 1, "explosion",
                     "explosion_enemy", "enemy"},
        TemplateCase{"saw", "Sierra", "Saw", "ControladorSierra", "dynamic", 1, 1,
                     "explosion5Prefab", "explosion_saw", "saw"},
        TemplateCase{"bouncy_ground", "TierraRebota", "BouncyGround", "TierraRebota", "", 1, 1, "",
                     "", "bouncy_ground"},
        TemplateCase{"moving_spikes", "Armas", "MovingSpikes", "PinchoMovimiento", "kinematic", 0,
                     1, "", "", "spikes_moving"},
        TemplateCase{"moving_platform", "Plataformas", "MovingPlatform", "MovimientoPlataformas",
                     "kinematic", 1, 0, "", "", "moving_platform"},
        TemplateCase{"lever", "Palanca", "Lever", "Palanca", "", 0, 1, "", "", "lever_off"},
        TemplateCase{"lever_spikes", "Armas", "LeverSpikes", "MovimientoElementoConPalanca",
                     "kinematic", 0, 1, "", "", "spikes_moving"},
        TemplateCase{"lever_platform", "Plataformas", "LeverPlatform",
                     "MovimientoElementoConPalanca", "kinematic", 1, 0, "", "", "platform_lever"},
        TemplateCase{"rotating_bar", "Plataformas", "RotatingBar", "PaloGiratorio", "kinematic", 1,
                     0, "", "", "bar"}),
    [](const auto& info) { return std::string(info.param.tmpl); });

TEST(TemplateTest, BouncyGroundCarriesItsBounceFactor) {
    scenario::Harness h;
    ASSERT_TRUE(h.load_text("templates", scene({place("bouncy_ground", "it", {0, 0})})));
    // Only the sign is fixed here, so the template's own factor can be tuned without touching this
    // test.
    EXPECT_GT(h.get<game::TierraRebota>("it").fuerzaRebote, 0.0f);
    // A level sets its own factor by override.
    eng::Json placed = place("bouncy_ground", "it", {0, 0});
    // The override is keyed by "bouncy_ground", not by the placement's id "it", then by component
    // class and field. The doubled braces matter: a list of key and value pairs becomes an object,
    // while a bare pair would become an array.
    placed["overrides"] = {
        {"bouncy_ground", {{"components", {{"TierraRebota", {{"fuerzaRebote", 2.5}}}}}}}};
    // Loads a second scene into the same harness, so the component is fetched again below instead
    // of being kept from the first load.
    ASSERT_TRUE(h.load_text("templates", scene({placed, place("saw", "saw", {5, 5})})));
    // 2.5 has an exact float value, so plain equality holds.
    EXPECT_EQ(h.get<game::TierraRebota>("it").fuerzaRebote, 2.5f);
}

// The travelling ones come with their waypoint as a child, drawn faintly, and their path on
// the overlay from the element to it.
TEST(TemplateTest, TravellingElementsCarryTheirWaypointAndPathMarker) {
    // These four share the fields target, from, to and speed. A failed ASSERT in the loop ends the
    // whole test, leaving the templates after it unchecked, and the messages carry tmpl because
    // the loop gives them no test name of their own.
    for (const char* tmpl :
         {"moving_spikes", "moving_platform", "lever_spikes", "lever_platform"}) {
        scenario::Harness h;
        ASSERT_TRUE(h.load_text("templates", scene({place(tmpl, "it", {0, 0})})));
        eng::Object& it = h.object("it");
        eng::Object& target = h.object("it/target");
        // References read back as "@" and the full id, so the waypoint inside the placement "it"
        // is "@it/target".
        EXPECT_EQ(h.field("it", "target"), "@it/target") << tmpl;
        EXPECT_EQ(h.field("it", "from"), "@it") << tmpl;
        EXPECT_EQ(h.field("it", "to"), "@it/target") << tmpl;
        EXPECT_GT(h.field("it", "speed").get<float>(), 0.0f) << tmpl;
        ASSERT_NE(target.get<eng::Sprite>(), nullptr) << tmpl;
        EXPECT_EQ(target.get<eng::Sprite>()->picture, "waypoint");
        EXPECT_NE(target.position(), it.position()) << tmpl << ": a path to see when placed";
    }
}

}  // namespace
