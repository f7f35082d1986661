// The enemy and the saw: a saw or a weapon reaching the enemy counts it off with the level
// controller (the last one starts the victory at once), removes it and leaves its burst; the
// saw leaves its own sparks at the enemy's position.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_desc.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/elements/controlador_enemigo.hpp"
#include "game/elements/controlador_sierra.hpp"
#include "game/level/controlador_juego.hpp"
#include "tests/elements/element_scenes.hpp"
#include "tests/level/level_fixtures.hpp"

namespace {

using elements_test::body;
using elements_test::count_named;
using elements_test::first_named;
using elements_test::place;
using elements_test::scene;
using game::ControladorJuego;
using scenario::fixture_level;
using scenario::Harness;

constexpr eng::Vec2 kEnemyAt{6.0f, 0.0f};

// Created in place of the enemy's burst: notes what the level showed at that moment.
class ExplosionProbe : public eng::Component {
  public:
    static inline int created = 0;
    static inline bool victory_shown = false;
    static inline int enemies_left = -1;
    static inline bool enemy_still_there = false;

    void awake() override {
        ++created;
        ControladorJuego* juego = ControladorJuego::sharedInstance.get();
        eng::Object* panel = juego ? juego->panelVictoria.get() : nullptr;
        victory_shown = panel && panel->shown_self();
        enemies_left = juego ? juego->numeroEnemigosInt : -1;
        eng::Object* enemy = runtime().find_key("enemy");
        enemy_still_there = enemy && !enemy->destroying();
    }
};

struct Frame {
    int enemy_bursts = 0;
    int sparks = 0;
    eng::Vec3 sparks_at;
    eng::Vec3 burst_at;
};

class EnemyTest : public ::testing::Test {
  protected:
    // Level 1 (one enemy) with the enemy placed and `extra` objects.
    void load_level(std::vector<eng::Json> extra) {
        extra.push_back(place("enemy", "enemy", kEnemyAt));
        ASSERT_TRUE(h.load_text("1", fixture_level(eng::Json(extra))));
        h.frames(1);
    }
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    // Plays up to `seconds`, noting the most effect copies seen at once and where they were.
    Frame watch(float seconds) {
        Frame f;
        for (int i = 0; i < int(seconds / Harness::kDt); ++i) {
            h.frames(1);
            int bursts = count_named(h.rt(), "EnemyBurst");
            int sparks = count_named(h.rt(), "SawSparks");
            if (bursts > f.enemy_bursts) f.burst_at = first_named(h.rt(), "EnemyBurst")->position();
            if (sparks > f.sparks) f.sparks_at = first_named(h.rt(), "SawSparks")->position();
            f.enemy_bursts = std::max(f.enemy_bursts, bursts);
            f.sparks = std::max(f.sparks, sparks);
        }
        return f;
    }

    Harness h;
};

TEST_F(EnemyTest, TheLastEnemyStartsTheVictoryBeforeItsBurstIsCreated) {
    eng::Registry::instance().add<ExplosionProbe>("ExplosionProbe");
    ExplosionProbe::created = 0;
    ExplosionProbe::victory_shown = false;
    load_level({place("saw", "saw", {kEnemyAt.x, kEnemyAt.y + 2.0f})});
    h.get<game::ControladorEnemigo>("enemy").explosion =
        scenario::component_template("ExplosionProbe");
    ASSERT_EQ(juego().numeroEnemigosInt, 1);
    ASSERT_FALSE(h.shown("furniture/panel_victory"));

    h.wait(1.0f);
    EXPECT_EQ(ExplosionProbe::created, 1);
    EXPECT_TRUE(ExplosionProbe::victory_shown) << "the victory starts inside the enemy's reaction";
    EXPECT_EQ(ExplosionProbe::enemies_left, 0);
    EXPECT_FALSE(ExplosionProbe::enemy_still_there) << "its removal is asked for first";
    EXPECT_FALSE(h.exists("enemy"));
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
}

TEST_F(EnemyTest, SawAndEnemyBothReactOnce) {
    load_level({place("saw", "saw", {kEnemyAt.x, kEnemyAt.y + 2.0f})});
    // Two enemies left: the count shows whether this one was counted more than once.
    juego().numeroEnemigosInt = 2;
    Frame f = watch(1.5f);
    EXPECT_FALSE(h.exists("enemy"));
    EXPECT_EQ(juego().numeroEnemigosInt, 1);
    EXPECT_FALSE(h.shown("furniture/panel_victory"));
    EXPECT_EQ(f.enemy_bursts, 1);
    EXPECT_EQ(f.sparks, 1);
    EXPECT_NEAR(f.burst_at.x, kEnemyAt.x, 1e-4f);
    EXPECT_NEAR(f.burst_at.y, kEnemyAt.y, 1e-4f);
    EXPECT_NEAR(f.sparks_at.x, kEnemyAt.x, 1e-4f);
    EXPECT_NEAR(f.sparks_at.y, kEnemyAt.y, 1e-4f);
    // Both are short-lived; the saw itself is unchanged and still in the level.
    EXPECT_EQ(count_named(h.rt(), "EnemyBurst") + count_named(h.rt(), "SawSparks"), 0);
    EXPECT_TRUE(h.exists("saw"));
}

struct TagCase {
    const char* tag;
    bool destroys;
};

class EnemyTagTest : public EnemyTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(EnemyTagTest, OnlyWeaponsAndSawsDestroyIt) {
    load_level({body("probe", GetParam().tag, {kEnemyAt.x, kEnemyAt.y + 2.0f}, 0.0f, 0.3f)});
    Frame f = watch(1.2f);
    EXPECT_EQ(!h.exists("enemy"), GetParam().destroys);
    EXPECT_EQ(juego().numeroEnemigosInt, GetParam().destroys ? 0 : 1);
    EXPECT_EQ(h.shown("furniture/panel_victory"), GetParam().destroys);
    EXPECT_EQ(f.enemy_bursts, GetParam().destroys ? 1 : 0);
    // A bare body tagged "Sierra" is no saw component: no sparks.
    EXPECT_EQ(f.sparks, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyTagTest,
                         ::testing::Values(TagCase{"Armas", true}, TagCase{"Sierra", true},
                                           TagCase{"Pelota", false}, TagCase{"Enemy", false},
                                           TagCase{"Plataformas", false},
                                           TagCase{"BloqueDinamico", false},
                                           TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EnemyTest, SawPassingOtherThingsMakesNoSparks) {
    // The saw rolls over a crate and a block on its way: sparks only come from enemies.
    ASSERT_TRUE(h.load_text(
        "saw", scene({elements_test::ground({0, -1}), body("crate", "BloqueDinamico", {0, 0}),
                      place("saw", "saw", {0, 2})})));
    Frame f = watch(1.0f);
    EXPECT_EQ(f.sparks, 0);
}

TEST_F(EnemyTest, WithoutALevelControllerTheEnemyStillGoes) {
    ASSERT_TRUE(h.load_text("saw", scene({place("enemy", "enemy", kEnemyAt),
                                          place("saw", "saw", {kEnemyAt.x, kEnemyAt.y + 2})})));
    Frame f = watch(1.0f);
    EXPECT_FALSE(h.exists("enemy"));
    EXPECT_EQ(f.enemy_bursts, 1);
    EXPECT_TRUE(h.log_errors().empty());
}

TEST(SawLookTest, BladeSpinsWhileTheSawRests) {
    Harness h;
    ASSERT_TRUE(h.load_text(
        "saw", scene({elements_test::ground({0, -1}), place("saw", "saw", {0, 0.2f})})));
    h.wait(1.0f);
    float before = h.object("saw/blade").local_rotation();
    h.wait(0.5f);
    EXPECT_NEAR(h.object("saw/blade").local_rotation() - before, -180.0f, 7.0f);
}

TEST(EnemyLookTest, EyesWatchTheBall) {
    Harness h;
    ASSERT_TRUE(
        h.load_text("1", fixture_level(eng::Json::array({place("enemy", "enemy", {6, 0})}))));
    h.frames(2);
    // The fixture's ball sits at the origin, to the enemy's left.
    for (const char* eye : {"enemy/eye_left", "enemy/eye_right"}) {
        float r = std::fmod(h.object(eye).rotation() + 360.0f, 360.0f);
        EXPECT_NEAR(r, 180.0f, 3.0f) << eye;
    }
}

}  // namespace
