// Scenario tests of the world map: the world it opens on, the level buttons' unlock rule and
// stars, paging between worlds, the shop and its video rewards, and the coming-soon levels.
#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/publicidad_video.hpp"
#include "game/menus/controlador_mapa_niveles.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

using game::ControladorMapaNiveles;
using scenario::Harness;
using Stored = std::vector<std::pair<std::string, std::int32_t>>;

// Gives the object id of a button on the map, so level(12) is "level12"; its stars, lock, soon
// sign and title hang below that id.
std::string level(int n) {
    return "level" + std::to_string(n);
}

// Names a case in failure messages, for instance "Monedas=5 Llaves=1 ". An empty list reads as
// "fresh store", so that case is named too.
std::string describe(const Stored& stored) {
    std::string out;
    for (const auto& [key, value] : stored) out += key + "=" + std::to_string(value) + " ";
    return out.empty() ? "fresh store" : out;
}

// The harness sits behind a pointer so that a test can start several runs in its body, one per
// case. h() and the helpers built on it need open_map, or a harness made by hand, first.
class MapTest : public ::testing::Test {
  protected:
    // A new run with these stored values, on the map.
    void open_map(const Stored& stored = {}) {
        // The new harness is built before the assignment destroys the old one, so references taken
        // from an earlier run are dead after this line.
        h_ = std::make_unique<Harness>();
        // Stored before the load, because the map and its buttons read these values as they start.
        for (const auto& [key, value] : stored) h().store().set_int(key, value);
        ASSERT_TRUE(h().load("MapaNiveles"));
        h().frames(1);
    }
    Harness& h() { return *h_; }
    ControladorMapaNiveles& mapa() { return h().get<ControladorMapaNiveles>("map"); }
    bool interactable(const std::string& id) { return h().get<eng::Button>(id).interactable; }
    // Reads a field of a level button by its name as text, so renaming the field breaks the tests
    // when they run, not when they compile.
    bool field(int n, const char* name) { return h().field(level(n), name).get<bool>(); }
    std::string picture(int n) { return h().get<eng::Image>(level(n) + "/stars").picture; }
    bool stars_shown(int n) { return h().shown(level(n) + "/stars"); }
    bool lock_shown(int n) { return h().shown(level(n) + "/lock"); }
    bool soon_shown(int n) { return h().shown(level(n) + "/soon"); }
    // Which world's background and panel show, 0 for none; fails when they disagree.
    int world_shown() {
        // Walks the three worlds and remembers the one on show. A second visible panel finds shown
        // already set and is reported; none at all returns 0, which the test of the last world
        // relies on.
        int shown = 0;
        for (int w = 1; w <= 3; ++w) {
            std::string n = std::to_string(w);
            EXPECT_EQ(h().shown("fondo" + n), h().shown("panel" + n)) << "world " << w;
            if (h().shown("panel" + n)) {
                EXPECT_EQ(shown, 0) << "two worlds at once";
                shown = w;
            }
        }
        return shown;
    }
    // The full picture of a locked button. The lock goes before the soon sign: a locked level
    // shows no soon sign, whether or not its scene exists.
    void expect_locked(int n, const std::string& why) {
        EXPECT_FALSE(field(n, "abierto")) << why;
        EXPECT_FALSE(field(n, "desbloqueado")) << why;
        EXPECT_FALSE(interactable(level(n))) << why;
        EXPECT_FALSE(stars_shown(n)) << why;
        EXPECT_TRUE(lock_shown(n)) << why;
        EXPECT_FALSE(soon_shown(n)) << why;
    }

    std::unique_ptr<Harness> h_;
};

// ---- the world it opens on -----------------------------------------------------------------

TEST_F(MapTest, OpensOnTheWorldOfTheFurthestLevelAndTheStarTotal) {
    struct Case {
        Stored stored;
        int world;
        const char* counter;
    };
    // At 10 and 20 levels passed the stars decide: 26 keeps world 1 and 27 opens world 2, 54 keeps
    // world 2 and 55 opens world 3. Past those levels the stars no longer matter, as 11 with none
    // opens world 2. The counter is not capped, hence "60 / 55".
    const Case cases[] = {
        {{}, 1, "0 / 27"},
        {{{"UltimoNivelSuperado", 9}, {"EstrellasTotales", 27}}, 1, "27 / 27"},
        {{{"UltimoNivelSuperado", 10}, {"EstrellasTotales", 26}}, 1, "26 / 27"},
        {{{"UltimoNivelSuperado", 10}, {"EstrellasTotales", 27}}, 2, "27 / 55"},
        {{{"UltimoNivelSuperado", 11}}, 2, "0 / 55"},
        {{{"UltimoNivelSuperado", 19}, {"EstrellasTotales", 60}}, 2, "60 / 55"},
        {{{"UltimoNivelSuperado", 20}, {"EstrellasTotales", 54}}, 2, "54 / 55"},
        {{{"UltimoNivelSuperado", 20}, {"EstrellasTotales", 55}}, 3, "55 / 84"},
        {{{"UltimoNivelSuperado", 25}}, 3, "0 / 84"},
        // Past the last world's levels the map stays on the last world, not on none.
        {{{"UltimoNivelSuperado", 30}, {"EstrellasTotales", 90}}, 3, "90 / 84"},
    };
    for (const Case& c : cases) {
        std::string name = describe(c.stored);
        open_map(c.stored);
        EXPECT_EQ(mapa().mundoActual, c.world) << name;
        EXPECT_EQ(world_shown(), c.world) << name;
        EXPECT_EQ(mapa().rellenoContadorEstrellas, c.counter) << name;
        // The label is found by the expected world's number, so the right text on another world's
        // counter would not pass.
        EXPECT_EQ(h().text("counter" + std::to_string(c.world)), c.counter) << name;
    }
}

TEST_F(MapTest, AFreshStoreCountsAsLevelOnePassedOnTheMapOnly) {
    open_map();
    // The map takes a fresh store as level 1 passed, but the buttons work from the stored 0. For
    // button 2 that makes 2 <= 0 + 1 false, so it stays locked.
    EXPECT_EQ(mapa().ultimoNivelSuperado, 1);
    EXPECT_EQ(mapa().ultimoNivelSuperadoMas1, 2);
    // Button 1 is open and shows its (empty) stars: 1 <= 0 + 1 and 1 <= 1.
    EXPECT_TRUE(field(1, "desbloqueado"));
    EXPECT_TRUE(interactable(level(1)));
    EXPECT_EQ(picture(1), "star_0");
    expect_locked(2, "level 2 before level 1 is won");
    // Every button logs the stored furthest level as it starts, absent read as 0.
    int lines = 0;
    // The text must match to the space. World 1 alone is on show, yet 30 lines are expected: the
    // buttons of the hidden worlds start as well.
    for (const auto& e : h().rt().log().entries())
        if (e.text == " UltimoNivelSuperado  :  0") ++lines;
    EXPECT_EQ(lines, 30);
    EXPECT_TRUE(h().log_errors().empty());
}

// ---- the level buttons -------------------------------------------------------------------

TEST_F(MapTest, FirstLevelsOfWorldsTwoAndThreeOpenByTheStarTotalAlone) {
    struct Case {
        int button;
        Stored stored;
        bool open;
    };
    // Button 11 needs 25 stars and button 21 needs 50, however few levels are passed. The second
    // levels ignore stars: 12 stays shut with 84 while level 11 is not passed, and opens with none
    // once it is.
    const Case cases[] = {
        {11, {{"UltimoNivelSuperado", 10}, {"EstrellasTotales", 24}}, false},
        {11, {{"UltimoNivelSuperado", 3}, {"EstrellasTotales", 25}}, true},
        {21, {{"UltimoNivelSuperado", 20}, {"EstrellasTotales", 49}}, false},
        {21, {{"UltimoNivelSuperado", 2}, {"EstrellasTotales", 50}}, true},
        {12, {{"UltimoNivelSuperado", 10}, {"EstrellasTotales", 84}}, false},
        {12, {{"UltimoNivelSuperado", 11}}, true},
        {22, {{"UltimoNivelSuperado", 20}, {"EstrellasTotales", 84}}, false},
        {22, {{"UltimoNivelSuperado", 21}}, true},
    };
    for (const Case& c : cases) {
        std::string name = "button " + std::to_string(c.button) + ", " + describe(c.stored);
        open_map(c.stored);
        EXPECT_EQ(field(c.button, "abierto"), c.open) << name;
        // A closed case is checked in full, lock and signs included, not just by the one field.
        if (!c.open) expect_locked(c.button, name);
    }
}

// Level 31 has no button on the map: a fixture scene carries one, with the map it relies on, and
// a button whose name is no level number.
TEST_F(MapTest, ButtonThirtyOneOpensAtSeventyFiveStarsAndANamelessOneNever) {
    const char* scene = R"({"objects": [
      {"id": "map", "name": "MapaNiveles", "components": [{"type": "ControladorMapaNiveles"}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"template": "level_button", "id": "level31", "name": "31"},
        {"template": "level_button", "id": "odd", "name": "Bonus"}]}]})";
    // One star either side of the limit. With level 30 passed, 31 would open by the ordinary rule,
    // so staying shut at 74 shows that the stars decide here.
    for (int stars : {74, 75}) {
        // Made by hand, since open_map would load the game's own map instead of the fixture.
        h_ = std::make_unique<Harness>();
        h().store().set_int("EstrellasTotales", stars);
        h().store().set_int("UltimoNivelSuperado", 30);
        ASSERT_TRUE(h().load_text("map31", scene));
        h().frames(1);
        EXPECT_EQ(field(31, "abierto"), stars >= 75) << stars;
        EXPECT_FALSE(interactable(level(31))) << "either locked or coming soon: no scene 31";
        // A name that is not a number gives level 0, and such a button stays shut even with level
        // 30 passed.
        EXPECT_EQ(h().field("odd", "nivel"), 0);
        EXPECT_FALSE(h().field("odd", "abierto").get<bool>());
        EXPECT_FALSE(interactable("odd"));
    }
}

TEST_F(MapTest, PassedLevelsShowTheirStoredBestStars) {
    // Level 10 passed makes all six buttons show stars of their own. The 7 and the -1 lie outside
    // 0 to 3 and both fall back to the empty picture.
    open_map({{"UltimoNivelSuperado", 10},
              {"Nivel_1_Estrellas", 0},
              {"Nivel_2_Estrellas", 1},
              {"Nivel_3_Estrellas", 2},
              {"Nivel_4_Estrellas", 3},
              {"Nivel_5_Estrellas", 7},
              {"Nivel_6_Estrellas", -1}});
    const char* expected[] = {"star_0", "star_1", "star_2", "star_3", "star_0", "star_0"};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(field(n, "desbloqueado")) << n;
        EXPECT_EQ(picture(n), expected[n - 1]) << n;
    }
    // The field keeps the stored 7; the fallback concerns the picture alone.
    EXPECT_EQ(h().field(level(5), "numeroEstrellas"), 7);
}

TEST_F(MapTest, AfterLevelOneTheNextLevelIsOpenWithTheScenesImage) {
    open_map({{"UltimoNivelSuperado", 1}, {"Nivel_1_Estrellas", 2}, {"EstrellasTotales", 2}});
    EXPECT_EQ(picture(1), "star_2");
    // Open and unlocked are separate states: with level 1 passed, button 2 can be pressed (2 <= 1
    // + 1) but has no result to show, and 3 <= 1 + 1 fails for button 3.
    EXPECT_TRUE(field(2, "abierto"));
    EXPECT_FALSE(field(2, "desbloqueado")) << "the next level to play shows no stars of its own";
    EXPECT_TRUE(interactable(level(2)));
    EXPECT_EQ(picture(2), "star_0") << "as the template gives it";
    EXPECT_TRUE(stars_shown(2));
    EXPECT_FALSE(lock_shown(2));
    expect_locked(3, "level 3 before level 2 is won");
}

TEST_F(MapTest, ATitleShowsItsLevelNumber) {
    open_map();
    // The first and last level of each world, where numbering that restarted per world would show.
    for (int n : {1, 10, 11, 20, 21, 30})
        EXPECT_EQ(h().text(level(n) + "/title"), std::to_string(n));
}

TEST_F(MapTest, AnOpenLevelWithoutItsSceneIsComingSoonAndCannotBePressed) {
    // The first level not built yet, opened (by the level before it, or by stars for the first
    // of a world); the map opens on its world.
    open_map();
    // The level is looked up, not fixed, so the test moves on as scenes are added. The scan stops
    // at 31, and with no level missing the test is skipped.
    int soon = 1;
    while (soon <= 30 && h().rt().scene_exists(std::to_string(soon))) ++soon;
    if (soon > 30) GTEST_SKIP() << "every level has its scene";
    // 84 stars are enough for the first level of worlds 2 and 3 as well as for the map to open on
    // them, so the case holds wherever the first missing scene falls.
    Stored stored = {{"UltimoNivelSuperado", soon - 1}, {"EstrellasTotales", 84}};
    if (soon > 1) stored.push_back({"Nivel_" + std::to_string(soon - 1) + "_Estrellas", 3});
    open_map(stored);
    // Integer division puts ten levels in a world: 10 gives 9 / 10 + 1 = 1, and 11 gives 10 / 10 +
    // 1 = 2.
    ASSERT_EQ(mapa().mundoActual, (soon - 1) / 10 + 1);
    EXPECT_TRUE(field(soon, "abierto"));
    EXPECT_TRUE(field(soon, "proximamente"));
    EXPECT_FALSE(interactable(level(soon)));
    EXPECT_FALSE(stars_shown(soon));
    EXPECT_FALSE(lock_shown(soon));
    EXPECT_TRUE(soon_shown(soon));
    EXPECT_FALSE(h().press(level(soon)));
    h().call(level(soon), "CargarNivel");  // even called directly it loads nothing
    // An empty name means that no change of scene was asked for.
    EXPECT_EQ(h().rt().requested_scene(), "");
    for (int n = 1; n < soon; ++n) EXPECT_FALSE(field(n, "proximamente")) << n;
}

TEST_F(MapTest, PressingAnOpenLevelLoadsItsScene) {
    for (int n : {1, 2}) {
        // Opened anew for each level, because the press leaves the map.
        open_map({{"UltimoNivelSuperado", 2}});
        ASSERT_TRUE(h().press(level(n)));
        h().frames(1);
        EXPECT_EQ(h().rt().scene_name(), std::to_string(n));
    }
}

TEST_F(MapTest, EveryButtonIsBigEnoughForAThumb) {
    open_map();
    for (eng::Button* b : h().rt().find_components<eng::Button>()) {
        const auto* r = b->object().get<eng::UiRect>();
        // Fatal, because the size is read through this pointer next.
        ASSERT_NE(r, nullptr) << b->object().path();
        EXPECT_GE(r->size.y, 88.0f) << b->object().path();
        EXPECT_GE(r->size.x, 88.0f) << b->object().path();
    }
}

// ---- paging between worlds ---------------------------------------------------------------

TEST_F(MapTest, NextAndPreviousPageThroughTheWorldsAndSetTheNextButtons) {
    // Twelve stars open neither later world, yet paging works: it lets the player look at a world
    // without unlocking its levels.
    open_map({{"EstrellasTotales", 12}});
    EXPECT_FALSE(h().exists("prev1")) << "no world before the first";
    ASSERT_TRUE(h().press("next1"));
    EXPECT_EQ(world_shown(), 2);
    EXPECT_EQ(h().text("counter2"), "12 / 55");
    ASSERT_TRUE(h().press("next2"));
    EXPECT_EQ(world_shown(), 3);
    EXPECT_EQ(mapa().mundoActual, 3);
    EXPECT_EQ(h().text("counter3"), "12 / 84");
    EXPECT_FALSE(h().press("next3")) << "no world after the last: its next button is not shown";

    ASSERT_TRUE(h().press("prev3"));
    EXPECT_EQ(world_shown(), 2);
    EXPECT_EQ(mapa().mundoActual, 2);
    // Coming back from world 3 leaves both next buttons usable, whereas the step from 2 to 1 below
    // switches the second one off.
    EXPECT_TRUE(interactable("next1"));
    EXPECT_TRUE(interactable("next2"));
    ASSERT_TRUE(h().press("prev2"));
    EXPECT_EQ(world_shown(), 1);
    EXPECT_EQ(mapa().mundoActual, 1);
    EXPECT_EQ(mapa().rellenoContadorEstrellas, "12 / 27");
    EXPECT_TRUE(interactable("next1"));
    EXPECT_FALSE(interactable("next2")) << "going back from world 2 holds its next button";

    ASSERT_TRUE(h().press("next1"));
    // The button held on the way back stays held after returning to world 2, so the press is
    // refused and the page does not change.
    EXPECT_FALSE(h().press("next2"));
    EXPECT_EQ(world_shown(), 2);
}

TEST_F(MapTest, NextInTheLastWorldHidesEveryWorldAndPreviousBringsBackTheSecond) {
    open_map({{"UltimoNivelSuperado", 25}});
    // Called as an operation because the last world shows no next button. The number stays at 3
    // while no world is shown, so going back leads to 2 and not to 3.
    h().call("map", "SiguienteMundo");
    EXPECT_EQ(world_shown(), 0);
    EXPECT_EQ(mapa().mundoActual, 3);
    h().call("map", "AnteriorMundo");
    EXPECT_EQ(world_shown(), 2);
    h().call("map", "AnteriorMundo");
    h().call("map", "AnteriorMundo");
    EXPECT_EQ(world_shown(), 1) << "nothing before world 1";
}

// ---- the shop ---------------------------------------------------------------------------

TEST_F(MapTest, TheShopShowsTheStoredCoinsAndKeysWhenItOpens) {
    open_map({{"Monedas", 5}, {"Llaves", 1}});
    EXPECT_FALSE(h().shown("shop"));
    // The labels have to be filled when the shop opens; values read when the map loaded would
    // still say 5.
    h().store().set_int("Monedas", 140);  // changed since the map was loaded
    ASSERT_TRUE(h().press("shop_button"));
    EXPECT_TRUE(h().shown("shop"));
    EXPECT_EQ(h().text("shop_coins_text"), "140");
    EXPECT_EQ(h().text("shop_keys_text"), "1");
    ASSERT_TRUE(h().press("shop_close"));
    EXPECT_FALSE(h().shown("shop"));
}

TEST_F(MapTest, VideoRewardsAddToTheStoredCoinsAndKeysAndTheCounters) {
    struct Case {
        const char* reward;
        Stored stored;
        const char* key;
        std::int32_t after;
        const char* label;
    };
    // Coins go up by 30 and keys by 1. An absent value counts as 0, so a fresh store ends at 30
    // and 1.
    const Case cases[] = {
        {"VideoVistoMonedasDesdeNivelMapa", {}, "Monedas", 30, "shop_coins_text"},
        {"VideoVistoMonedasDesdeNivelMapa", {{"Monedas", 12}}, "Monedas", 42, "shop_coins_text"},
        {"VideoVisto1LlaveDesdeNivelMapa", {}, "Llaves", 1, "shop_keys_text"},
        {"VideoVisto1LlaveDesdeNivelMapa", {{"Llaves", 4}}, "Llaves", 5, "shop_keys_text"},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.reward) + ", " + describe(c.stored);
        open_map(c.stored);
        ASSERT_TRUE(h().press("shop_button"));
        // The video service pays by calling the reward operation by its name.
        ControladorMapaNiveles* live = ControladorMapaNiveles::sharedInstance.get();
        ASSERT_EQ(live, &mapa());
        // The reward is found by its text name, so renaming the operation breaks this lookup
        // without a compile error.
        const eng::OpInfo* op = live->class_info().op(c.reward);
        ASSERT_NE(op, nullptr) << name;
        op->call(*live, {});
        // The default of -1 tells a value that was not stored from a stored one.
        EXPECT_EQ(h().store().get_int(c.key, -1), c.after) << name;
        EXPECT_EQ(h().text(c.label), std::to_string(c.after)) << name;
    }
}

TEST_F(MapTest, TheShopsVideosAskForKindsSevenAndEightAndPay) {
    // Reached from a defeat: time stands still, the videos still load, play and pay.
    open_map({{"Monedas", 3}});
    // From here h().wait steps frames while game time stands still, so a video timed by game time
    // would not finish.
    h().rt().set_time_scale(0.0f);
    ASSERT_TRUE(h().press("shop_button"));
    struct Case {
        const char* button;
        int kind;
        const char* key;
        int after;
        const char* label;
    };
    for (Case c : {Case{"shop_coins_video", 7, "Monedas", 33, "shop_coins_text"},
                   Case{"shop_keys_video", 8, "Llaves", 1, "shop_keys_text"}}) {
        SCOPED_TRACE(c.button);
        h().wait(1.0f);
        ASSERT_TRUE(h().press(c.button));
        ASSERT_NE(game::PublicidadVideo::sharedInstance.get(), nullptr);
        // The kind is checked right after the press, before the video has run, as it decides which
        // reward is paid.
        EXPECT_EQ(game::PublicidadVideo::sharedInstance->tipoRecompensa, c.kind);
        h().wait(6.0f);
        EXPECT_EQ(h().store().get_int(c.key, 0), c.after);
        EXPECT_EQ(h().text(c.label), std::to_string(c.after));
    }
    EXPECT_TRUE(h().shown("shop")) << "the shop stays open";
}

TEST_F(MapTest, TheWayBackShowsOnlyWhenThereIsAStartSceneToGoTo) {
    open_map();
    // The expectations follow from whether the start scene exists, so the test holds in both
    // cases: with it the button shows and leads there, without it the press is refused and the map
    // stays.
    bool start = h().rt().scene_exists("Inicio");
    EXPECT_EQ(h().shown("back"), start);
    EXPECT_EQ(h().press("back"), start);
    h().frames(1);
    EXPECT_EQ(h().rt().scene_name(), start ? "Inicio" : "MapaNiveles");
}

// ---- reaching the map ---------------------------------------------------------------------

// The pause menu stops time and its map button leaves it stopped; the map must work regardless.
TEST_F(MapTest, ALevelsMapButtonReachesTheMapWhichWorksWithTimeStopped) {
    h_ = std::make_unique<Harness>();
    // Level 1 passed opens level 2, which the last press needs.
    h().store().set_int("UltimoNivelSuperado", 1);
    ASSERT_TRUE(h().load("1"));
    h().frames(1);
    // Puts the run in the state the pause menu leaves behind; paging and the load of a level must
    // then work without game time.
    h().rt().set_time_scale(0.0f);
    h().call("furniture", "IrAMenu");
    h().frames(1);
    ASSERT_EQ(h().rt().scene_name(), "MapaNiveles");
    EXPECT_EQ(world_shown(), 1);
    ASSERT_TRUE(h().press("next1"));
    EXPECT_EQ(world_shown(), 2);
    ASSERT_TRUE(h().press("prev2"));
    ASSERT_TRUE(h().press(level(2)));
    h().frames(1);
    EXPECT_EQ(h().rt().scene_name(), "2");
}

}  // namespace
