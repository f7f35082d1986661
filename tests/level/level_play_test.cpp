// Scenario tests of the level core: the level table, the level controller and the ball's
// movement side, played headless on level 1 and on small fixture levels.
#include <regex>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/lista_niveles.hpp"
#include "game/level/movimiento_bola.hpp"
#include "tests/level/level_fixtures.hpp"
#include "tests/level/scenario_harness.hpp"
#include "tests/level/scene_folder.hpp"

namespace {

using game::ControladorJuego;
using game::ListaNiveles;
using game::MovimientoBola;
using scenario::fixture_level;
using scenario::Harness;
using Strings = std::vector<std::string>;

// The ids form one group: jump_buttons_shown walks this list, and a button left out of it would
// escape the check that the four show and hide together.
constexpr const char* kJumpButtons[] = {"furniture/btn_up_left", "furniture/btn_up_right",
                                        "furniture/btn_down_left", "furniture/btn_down_right"};

// Every key the game writes is one of the catalogue's texts.
bool catalogue_key(const std::string& key) {
    // Built on the first call and kept, as compiling a regex is slow and TearDown asks once per
    // written key. Level numbers must begin with 1 to 9, so Nivel_10_Estrellas passes while
    // Nivel_0_Estrellas and Nivel_01_Estrellas do not.
    static const std::regex re(
        "Monedas|Llaves|UltimoNivelSuperado|EstrellasTotales|Nivel_[1-9][0-9]*_Estrellas|"
        "CofresAbiertosNivel[1-9][0-9]*|LlavesCogidasNivel[1-9][0-9]*|JuegoIniciado|"
        "TutorialVisto|CorazonesIniciales|AudioActivo|Rateado|Compartido");
    // regex_match has to consume the whole key, so the alternatives need no anchors: Monedas
    // passes, Monedas2 fails.
    return std::regex_match(key, re);
}

// Googletest builds a new LevelTest for each test, so the harness, its store and its scene start
// afresh. No scene is loaded until the test body asks for one, and the accessors below may be used
// only after that.
class LevelTest : public ::testing::Test {
  protected:
    // Runs after the body even when an ASSERT ended it early, so each test of this fixture also
    // checks the names of the keys it wrote. A test that clears the written list takes the earlier
    // keys out of this check.
    void TearDown() override {
        for (const auto& key : h.store().written) EXPECT_TRUE(catalogue_key(key)) << key;
    }

    // Looks the instance up on each call, so after a second load it yields the controller of the
    // new scene. Call it only after a load, and do not hold the reference across loads.
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    MovimientoBola& bola() { return *MovimientoBola::sharedInstance.get(); }
    eng::RigidBody& body() { return h.get<eng::RigidBody>("ball"); }

    // Loads level 1 and plays its countdown out.
    void play_level_1() {
        // The countdown lasts five seconds, so 5.05 lands just past its end. A failed ASSERT
        // returns from this helper alone, not from the test that called it.
        ASSERT_TRUE(h.load("1"));
        h.wait(5.05f);
        ASSERT_TRUE(bola().partidaEnMarcha);
    }
    // The name doubles as the level number, so "3" selects entry 3 of the table's lists. Objects
    // in extra are added to the scene that fixture_level builds.
    void play_fixture(const std::string& name, const eng::Json& extra = eng::Json::array()) {
        ASSERT_TRUE(h.load_text(name, fixture_level(extra)));
        h.wait(5.05f);
        ASSERT_TRUE(bola().partidaEnMarcha);
    }
    bool jump_buttons_shown() {
        // The two flags agree when four or none are shown. With three of four, all ends false and
        // any true; the EXPECT reports it without ending the test, and the caller gets false.
        bool all = true, any = false;
        for (const char* id : kJumpButtons) {
            all = all && h.shown(id);
            any = any || h.shown(id);
        }
        EXPECT_EQ(all, any) << "the jump buttons go as a group";
        return all;
    }

    Harness h;
};

// ---- the level table -----------------------------------------------------------------------

TEST_F(LevelTest, TableHoldsBothListsInIndexOrder) {
    ASSERT_TRUE(h.load("1"));
    ListaNiveles* t = ListaNiveles::sharedInstance.get();
    ASSERT_NE(t, nullptr);
    // Index 0 is filler, so a level number indexes the lists directly: entry 7 is 35 and entry 10
    // is 40. The moves reach level 15 but the enemies stop at 14, a gap that
    // SceneFillsOnlyWhatTheTableLacks relies on.
    EXPECT_EQ(
        t->numeroMovimientosList,
        (std::vector<std::int32_t>{0, 25, 25, 25, 25, 25, 25, 35, 25, 25, 40, 25, 25, 25, 25, 25}));
    EXPECT_EQ(t->numeroEnemigosList,
              (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// Seven loads in all must leave the first instance in place. The length is checked too: filling
// the lists again on a later load would make them longer than 16 while the pointer stayed the
// same.
TEST_F(LevelTest, OneTableHoweverManyScenesAreLoaded) {
    ASSERT_TRUE(h.load("1"));
    ListaNiveles* first = ListaNiveles::sharedInstance.get();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.load("1"));
        ASSERT_TRUE(h.load_text("4", fixture_level()));
        h.frames(2);
    }
    EXPECT_EQ(h.rt().find_components<ListaNiveles>().size(), 1u);
    EXPECT_EQ(ListaNiveles::sharedInstance.get(), first);
    EXPECT_EQ(first->numeroMovimientosList.size(), 16u);
    // The controller, by contrast, goes with its scene: one is left, not one per load.
    EXPECT_EQ(h.rt().find_components<ControladorJuego>().size(), 1u);
}

struct Budget {
    // Text, because it is also the scene name given to load_text; the test turns it into a number
    // with stoi.
    const char* level;
    int moves;
};

// Adds GetParam to the fixture, so the parameterised tests keep the harness and the key check in
// TearDown.
class TableBudgetTest : public LevelTest, public ::testing::WithParamInterface<Budget> {};

TEST_P(TableBudgetTest, LevelStartsWithItsBudgetOneEnemyAndTwoHearts) {
    // Whatever the start screen stored, a level starts with 2 hearts.
    h.store().set_int("CorazonesIniciales", 5);
    // Nothing waits after the load, so the checks see the values as loading set them, before the
    // countdown has run.
    ASSERT_TRUE(h.load_text(GetParam().level, fixture_level()));
    EXPECT_EQ(juego().nivel, std::stoi(GetParam().level));
    EXPECT_EQ(juego().movimientosIniciales, GetParam().moves);
    EXPECT_EQ(juego().movimientos, GetParam().moves);
    EXPECT_EQ(juego().numeroEnemigosInt, 1);
    EXPECT_EQ(juego().vida, 2);
    EXPECT_EQ(juego().numEstrellasCogidas, 0);
    EXPECT_EQ(h.text("furniture/moves_text"), std::to_string(GetParam().moves));
    // With two hearts the second icon is on and the third is the first that has to stay off, even
    // though the store holds 5.
    EXPECT_TRUE(h.shown("furniture/heart2"));
    EXPECT_FALSE(h.shown("furniture/heart3"));
}

// The picks are 7 and 10, whose budgets differ from the usual 25, neighbours that would expose a
// list shifted by one, and 14, the last level with both values in the table. The generator names
// the cases Level7 and so on, as googletest needs unique names without punctuation.
INSTANTIATE_TEST_SUITE_P(Levels, TableBudgetTest,
                         ::testing::Values(Budget{"1", 25}, Budget{"2", 25}, Budget{"6", 25},
                                           Budget{"7", 35}, Budget{"8", 25}, Budget{"10", 40},
                                           Budget{"11", 25}, Budget{"14", 25}),
                         [](const auto& info) { return "Level" + std::string(info.param.level); });

TEST_F(LevelTest, LevelOneScene) {
    ASSERT_TRUE(h.load("1"));
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(h.log_errors().empty()) << h.log_errors().front();
    EXPECT_EQ(juego().movimientosIniciales, 25);
    EXPECT_EQ(h.object("ball").tag(), "Pelota");
    // Compares addresses: the main camera has to be the very component of the object with id
    // "camera".
    EXPECT_EQ(eng::Camera::main(h.rt()), &h.get<eng::Camera>("camera"));
    EXPECT_EQ(h.rt().find_components<MovimientoBola>().size(), 1u);
}

// ---- levels beyond the table ---------------------------------------------------------------

eng::Json settings(int moves, int enemies) {
    // Yields an array with a single object, the form fixture_level takes for extra objects. Its
    // AjustesNivel component carries the values a scene offers where the table has none.
    return eng::Json::array(
        {{{"id", "settings"},
          {"components",
           {{{"type", "AjustesNivel"}, {"movimientos", moves}, {"enemigos", enemies}}}}}});
}

// The two values are settled one by one, not as a pair. Level 15 lies inside one list and past the
// other, 23 lies past both, and 7 lies inside both.
TEST_F(LevelTest, SceneFillsOnlyWhatTheTableLacks) {
    // Level 15 has a move budget in the table but no enemy count.
    ASSERT_TRUE(h.load_text("15", fixture_level(settings(99, 2))));
    // The table's 25 beats the scene's 99, while the enemy count, absent from the table, comes
    // from the scene.
    EXPECT_EQ(juego().movimientosIniciales, 25);
    EXPECT_EQ(juego().numeroEnemigosInt, 2);
    ASSERT_TRUE(h.load_text("23", fixture_level(settings(30, 1))));
    EXPECT_EQ(juego().movimientosIniciales, 30);
    EXPECT_EQ(juego().numeroEnemigosInt, 1);
    // Values taken from the scene make a level as playable as those of the table: it counts as
    // valid, and its countdown leads into play.
    EXPECT_TRUE(juego().NivelValido());
    h.wait(5.05f);
    EXPECT_TRUE(bola().partidaEnMarcha);
    // A table level keeps its own values whatever its scene says.
    ASSERT_TRUE(h.load_text("7", fixture_level(settings(3, 3))));
    EXPECT_EQ(juego().movimientosIniciales, 35);
    EXPECT_EQ(juego().numeroEnemigosInt, 1);
}

// A plain TEST, since the harness has to be built on a data folder that lacks both the map and the
// start scene. The folder is declared first and therefore outlives the harness that reads it.
TEST(LevelRefusal, LevelWithoutBudgetStaysHeldWhenThereIsNowhereToGo) {
    scenario::SceneFolder data({}, {"MapaNiveles", "Inicio"});
    Harness h(data.path());
    ASSERT_TRUE(h.load_text("16", fixture_level()));
    ControladorJuego* juego = ControladorJuego::sharedInstance.get();
    ASSERT_NE(juego, nullptr);
    EXPECT_FALSE(juego->NivelValido());
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(h.log_errors().empty());
    EXPECT_NE(h.log_errors().back().find("level 16"), std::string::npos);
    // Six seconds would outlast a countdown, so the checks after it prove that none was started
    // and that the refused level stayed where it was.
    h.wait(6.0f);
    EXPECT_EQ(h.rt().scene_name(), "16");
    ASSERT_NE(MovimientoBola::sharedInstance.get(), nullptr);
    EXPECT_FALSE(MovimientoBola::sharedInstance.get()->partidaEnMarcha);
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
}

TEST(LevelRefusal, LevelWithoutBudgetGoesToTheStartSceneWithoutAMap) {
    scenario::SceneFolder data({}, {"MapaNiveles"});
    Harness h(data.path());
    ASSERT_TRUE(h.load_text("16", fixture_level()));
    // One frame is enough for the change of scene. With the map absent and Inicio present, the
    // start scene is the second choice.
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "Inicio");
}

TEST(LevelRefusal, LevelWithoutBudgetGoesToTheMap) {
    // A stand-in map, and the game's own.
    scenario::SceneFolder data({"MapaNiveles"});
    for (const std::filesystem::path& dir :
         {data.path(), std::filesystem::path(SALTARIN_DATA_DIR)}) {
        // One harness per folder, so the second pass inherits no scene or store from the first.
        Harness h(dir);
        // Level 31 is past the table, and the scene's -1 does not count as a move budget, although
        // an enemy count of 1 is given. The level is refused as if it had no budget.
        ASSERT_TRUE(h.load_text("31", fixture_level(settings(-1, 1))));
        h.frames(1);
        EXPECT_EQ(h.rt().scene_name(), "MapaNiveles") << dir;
        EXPECT_EQ(h.rt().find_components<ListaNiveles>().size(), 1u);
    }
}

// ---- countdown -----------------------------------------------------------------------------

TEST_F(LevelTest, CountdownShowsSecondsThenStartsPlay) {
    ASSERT_TRUE(h.load("1"));
    EXPECT_TRUE(h.shown("furniture/countdown_panel"));
    EXPECT_FALSE(h.shown("furniture/top_panel"));
    EXPECT_FALSE(jump_buttons_shown());
    // A static body is not moved by gravity, which holds the ball in place until the end of the
    // countdown makes it dynamic.
    EXPECT_EQ(body().type(), eng::BodyType::Static);
    // The text is the time left, rounded up. After one frame almost 5 s remain and it shows 5; 2.5
    // s later about 2.5 remain, shown as 3; at 4.8 s about 0.2 remain, shown as 1. The last 0.25 s
    // carries it past the end.
    h.frames(1);
    EXPECT_EQ(h.text("furniture/countdown_text"), "5");
    h.wait(2.5f);
    EXPECT_EQ(h.text("furniture/countdown_text"), "3");
    h.wait(2.3f);
    EXPECT_EQ(h.text("furniture/countdown_text"), "1");
    EXPECT_FALSE(bola().partidaEnMarcha);
    h.wait(0.25f);
    EXPECT_TRUE(bola().partidaEnMarcha);
    EXPECT_TRUE(jump_buttons_shown());
    EXPECT_EQ(body().type(), eng::BodyType::Dynamic);
    EXPECT_TRUE(h.shown("furniture/top_panel"));
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
}

// A saw can reach the enemy while the countdown still runs: the level is won there, and the end
// of the countdown must not wake the ball, whose collider the victory switched off.
TEST_F(LevelTest, WinDuringTheCountdownKeepsTheBallStill) {
    ASSERT_TRUE(h.load("1"));
    h.wait(2.0f);
    const eng::Vec3 start = h.object("ball").position();
    // Level 1 has a single enemy, so one call wins it with about three seconds of countdown left.
    // The 4 s wait further down runs past the moment when play would have begun.
    juego().RestarEnemigo();
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
    h.wait(4.0f);
    EXPECT_FALSE(bola().partidaEnMarcha);
    EXPECT_EQ(body().type(), eng::BodyType::Static);
    EXPECT_FALSE(jump_buttons_shown());
    EXPECT_FALSE(h.shown("furniture/top_panel"));
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
    // Compared exactly, since even one step of falling would change the height.
    EXPECT_EQ(h.object("ball").position().y, start.y);
}

TEST_F(LevelTest, CountdownHeldAtTimeScaleZero) {
    ASSERT_TRUE(h.load("1"));
    // Two seconds gone leave 3. The harness goes on stepping at time scale 0 but the countdown
    // does not, so ten seconds later it still shows 3. With time running again, 2.9 s leaves about
    // 0.1, and 0.2 more finishes it.
    h.wait(2.0f);
    h.rt().set_time_scale(0.0f);
    h.wait(10.0f);
    EXPECT_FALSE(bola().partidaEnMarcha);
    EXPECT_EQ(h.text("furniture/countdown_text"), "3");
    h.rt().set_time_scale(1.0f);
    h.wait(2.9f);
    EXPECT_FALSE(bola().partidaEnMarcha);
    h.wait(0.2f);
    EXPECT_TRUE(bola().partidaEnMarcha);
}

TEST_F(LevelTest, CountdownHeldByTutorialUntilAskedFor) {
    // The override puts tutorialActivo into the scene data, so it is already set when the level
    // starts and could begin its countdown.
    eng::Json overrides = {
        {"furniture", {{"components", {{"ControladorJuego", {{"tutorialActivo", true}}}}}}}};
    ASSERT_TRUE(h.load_text("2", fixture_level(eng::Json::array(), overrides)));
    h.wait(8.0f);
    EXPECT_FALSE(bola().partidaEnMarcha);
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
    // The countdown starts here with its full five seconds. The eight already waited are not taken
    // off: 4.9 s is still too short, 5.1 s is enough.
    h.call("furniture", "ActivarCuentaAtras");
    EXPECT_TRUE(h.shown("furniture/countdown_panel"));
    h.wait(4.9f);
    EXPECT_FALSE(bola().partidaEnMarcha);
    h.wait(0.2f);
    EXPECT_TRUE(bola().partidaEnMarcha);
}

// ---- moves ---------------------------------------------------------------------------------

TEST_F(LevelTest, MovesTriggersAndDefeatOnThePressWithNoneLeft) {
    play_level_1();
    // Seven puts the two presses on either side of a threshold: 6 left fires the ordinary trigger,
    // 5 left the critical one.
    juego().movimientos = 7;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    EXPECT_EQ(h.text("furniture/moves_text"), "6");
    ASSERT_TRUE(h.press("furniture/btn_up_left"));
    EXPECT_EQ(h.text("furniture/moves_text"), "5");
    EXPECT_EQ(h.triggers("furniture/moves_text"),
              (Strings{"BajarMovimientosTrigg", "BajarMovimientosCriticosTrigg"}));

    // The presses above may have used up part of the chain of three, so the reset makes sure the
    // next press is not refused on that account.
    bola().ReiniciarContadorSaltos();
    juego().movimientos = 0;
    // Having 0 moves left is not yet the defeat; the press made with none left is. The count is
    // not held at zero, so the text shows -1.
    ASSERT_TRUE(h.press("furniture/btn_down_right"));
    EXPECT_EQ(juego().movimientos, -1);
    EXPECT_EQ(h.text("furniture/moves_text"), "-1");
    EXPECT_EQ(h.triggers("furniture/moves_text").back(), "BajarMovimientosCriticosTrigg");
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
    EXPECT_FALSE(bola().partidaEnMarcha);
    // Time stops with the defeat, so the ball keeps the velocity of the press without moving: 1.25
    // * 1.75 / 0.5 = 4.375 sideways.
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
    EXPECT_FALSE(jump_buttons_shown());
    // The press still gives its impulse; at time scale 0 the ball waits.
    EXPECT_NEAR(body().velocity().x, 1.25f * 1.75f / 0.5f, 1e-4);
}

// ---- hearts, stars, pickups ----------------------------------------------------------------

TEST_F(LevelTest, HeartsLostThenDefeatAQuarterSecondLater) {
    play_fixture("3");
    // The trigger goes to the icon numbered by the hearts held before the hit: from 2 to 1 it is
    // heart2, from 1 to 0 heart1.
    juego().RestarVida();
    EXPECT_EQ(juego().vida, 1);
    EXPECT_EQ(h.triggers("furniture/heart2"), Strings{"PerderCorazon"});
    juego().RestarVida();
    EXPECT_EQ(juego().vida, 0);
    EXPECT_EQ(h.triggers("furniture/heart1"), Strings{"PerderCorazon"});
    h.wait(0.1f);
    // A hit inside the window fires on heart 1 again and schedules one more defeat.
    juego().RestarVida();
    EXPECT_EQ(juego().vida, -1);
    EXPECT_EQ(h.triggers("furniture/heart1"), (Strings{"PerderCorazon", "PerderCorazon"}));
    // Counted from the hit that took the last heart, the two checks of the panel fall at 0.2 s and
    // 0.27 s, on either side of the quarter second.
    h.wait(0.1f);
    EXPECT_FALSE(h.shown("furniture/panel_defeat"));
    h.wait(0.07f);
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
    // The extra hit at 0.1 s set its own defeat for 0.35 s. The first defeat stopped time at 0.25
    // s, so that second call is still waiting.
    EXPECT_EQ(h.rt().pending_calls(), 1u);
    EXPECT_TRUE(h.triggers("furniture/heart3").empty());
}

TEST_F(LevelTest, HeartPickedUpShowsTheNextIcon) {
    const std::pair<int, const char*> cases[] = {{1, "furniture/heart2"},
                                                 {2, "furniture/heart3"},
                                                 {3, "furniture/heart4"},
                                                 {4, "furniture/heart5"}};
    play_fixture("3");
    for (auto [before, icon] : cases) {
        SCOPED_TRACE(before);
        // Hidden first, because an icon that was already on would pass the check below without the
        // pickup doing anything.
        h.object(icon).set_shown(false);
        juego().vida = before;
        juego().CorazonCogido();
        EXPECT_EQ(juego().vida, before + 1);
        EXPECT_TRUE(h.shown(icon));
        EXPECT_EQ(h.triggers(icon), Strings{"GanarCorazon"});
    }
    // Five is the ceiling: one more pickup leaves the count at 5 and fires no trigger, so the
    // icons still have one apiece.
    juego().CorazonCogido();
    EXPECT_EQ(juego().vida, 5);
    for (auto [before, icon] : cases) EXPECT_EQ(h.triggers(icon).size(), 1u) << icon;
}

TEST_F(LevelTest, FourthStarCountsWithoutAnIcon) {
    play_fixture("3");
    // The count is not limited by the three icons. The fourth call raises it to 4 and fires
    // nothing, which leaves a single trigger on each star.
    for (int i = 0; i < 4; ++i) juego().EstrellaCogida();
    EXPECT_EQ(juego().numEstrellasCogidas, 4);
    for (const char* star : {"furniture/star1", "furniture/star2", "furniture/star3"})
        EXPECT_EQ(h.triggers(star), Strings{"EstrellaCogida"}) << star;
}

TEST_F(LevelTest, TakenChestAndKeyStartHidden) {
    eng::Json pickups =
        eng::Json::array({{{"id", "chest"}, {"tag", "Cofre"}}, {{"id", "key"}, {"tag", "Llave"}}});
    // "@chest" and "@key" name objects by their id, which ties the controller's two fields to the
    // pickups above.
    eng::Json overrides = {
        {"furniture",
         {{"components", {{"ControladorJuego", {{"cofre1", "@chest"}, {"llave1", "@key"}}}}}}}};
    struct Case {
        int chest, key;
    };
    // The mixed pairs matter most: a controller that swapped the two stored values would still
    // pass with 0, 0 and 1, 1.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.chest) + std::to_string(c.key));
        // Stored before the load, because the level reads the flags and hides the pickups while it
        // loads.
        h.store().set_int("CofresAbiertosNivel4", c.chest);
        h.store().set_int("LlavesCogidasNivel4", c.key);
        ASSERT_TRUE(h.load_text("4", fixture_level(pickups, overrides)));
        EXPECT_EQ(h.shown("chest"), c.chest != 1);
        EXPECT_EQ(h.shown("key"), c.key != 1);
        EXPECT_EQ(juego().cofresAbiertosNivel, c.chest);
        EXPECT_EQ(juego().llavesAbiertosNivel, c.key);
    }
    // Another level's keys do not count.
    ASSERT_TRUE(h.load_text("5", fixture_level(pickups, overrides)));
    // The store still holds 1 and 1 for level 4 from the last case, so a key built without the
    // level number would hide these two.
    EXPECT_TRUE(h.shown("chest"));
    EXPECT_TRUE(h.shown("key"));
}

TEST_F(LevelTest, CoinsAndKeysAreStoredAtOnce) {
    h.store().set_int("Monedas", 10);
    h.store().set_int("Llaves", 2);
    play_level_1();
    EXPECT_EQ(h.text("furniture/coins_text"), "10");
    EXPECT_EQ(h.text("furniture/keys_text"), "2");
    // Emptied so that the comparison below sees the writes of the two pickups alone, in their
    // order.
    h.store().written.clear();
    juego().MonedaCogida();
    EXPECT_EQ(h.store().get_int("Monedas"), 11);
    EXPECT_EQ(h.text("furniture/coins_text"), "11");
    juego().LlaveCogida();
    EXPECT_EQ(h.store().get_int("Llaves"), 3);
    EXPECT_EQ(h.text("furniture/keys_text"), "3");
    EXPECT_EQ(h.store().written, (Strings{"Monedas", "Llaves"}));
    // The pickup raises the key total but does not yet mark this level's key as taken; that write
    // comes when the match ends.
    EXPECT_FALSE(h.store().has("LlavesCogidasNivel1"));
    // Lost afterwards: the level's key is marked as taken, the coins stay.
    juego().FinalPartidaDerrota();
    EXPECT_EQ(h.store().get_int("LlavesCogidasNivel1"), 1);
    ASSERT_TRUE(h.load("1"));
    EXPECT_EQ(juego().numeroMonedasInt, 11);
    EXPECT_EQ(juego().numeroLlavesInt, 3);
}

TEST_F(LevelTest, LastEnemyWinsAtOnce) {
    play_level_1();
    juego().EstrellaCogida();
    juego().EstrellaCogida();
    // Level 1 has one enemy, so this call wins. The checks follow without a wait because the
    // victory is settled inside the call, unlike a defeat by lost hearts.
    juego().RestarEnemigo();
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
    EXPECT_EQ(h.get<eng::Image>("furniture/victory_stars").picture, "star_2");
    EXPECT_EQ(h.text("furniture/victory_prize_coins"), "+40");
    EXPECT_FALSE(h.shown("furniture/victory_prize_key"));
    EXPECT_EQ(body().type(), eng::BodyType::Static);
    EXPECT_FALSE(h.get<eng::CircleCollider>("ball").enabled());
    EXPECT_FALSE(jump_buttons_shown());
    // A victory leaves time running, so it is the static body and the disabled collider that keep
    // the ball out of play.
    EXPECT_EQ(h.rt().time_scale(), 1.0f);
    EXPECT_EQ(h.store().get_int("Nivel_1_Estrellas"), 2);
    EXPECT_EQ(h.store().get_int("EstrellasTotales"), 2);
    EXPECT_EQ(h.store().get_int("UltimoNivelSuperado"), 1);
}

// ---- springs -------------------------------------------------------------------------------

TEST_F(LevelTest, TwoSpringsWithinTheirTimeRaiseTheCapByTen) {
    eng::Json springs = eng::Json::array(
        {{{"id", "spring"}, {"tag", "MuelleSaltarin"}, {"components", {{{"type", "Animator"}}}}}});
    play_fixture("6", springs);
    eng::OpArg arg;
    arg.object = &h.object("spring");
    h.call("furniture", "AnimacionMuelleSaltarin", arg);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 11.0f);
    // Each use adds 5 to the cap for about 0.4 s, on its own clock. Uses at 0 and 0.2 s take it
    // from 6 to 11 and 16; at 0.42 s the first has run out, giving 11, and at 0.62 s the second,
    // giving 6.
    h.wait(0.2f);
    h.call("furniture", "AnimacionMuelleSaltarin", arg);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 16.0f);
    EXPECT_EQ(h.triggers("spring"), (Strings{"MuelleSaltarinTrigg", "MuelleSaltarinTrigg"}));
    h.wait(0.22f);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 11.0f);
    h.wait(0.2f);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 6.0f);
}

TEST_F(LevelTest, SpringImpulseAddsToTheVelocity) {
    eng::Json springs =
        eng::Json::array({{{"id", "spring"}, {"components", {{{"type", "Animator"}}}}}});
    play_fixture("6", springs);
    // Starting with motion on both axes tells adding from replacing: -2 + 80 / 0.5 = 158 upwards,
    // with x left at 1. No frame is stepped before the checks, so the cap in fixed_update does not
    // cut the speed.
    body().set_velocity({1.0f, -2.0f});
    juego().AnimacionMuelleSaltarin(&h.object("spring"));
    EXPECT_NEAR(body().velocity().x, 1.0f, 1e-4);
    EXPECT_NEAR(body().velocity().y, -2.0f + 80.0f / 0.5f, 1e-3);
}

// ---- jump presses --------------------------------------------------------------------------

TEST_F(LevelTest, ThreePressesInTheAirLockTheButtons) {
    play_fixture("3");
    int moves = juego().movimientos;
    // In the air each press adds one to the chain; on the ground the count would be set to 1
    // instead.
    bola().tocandoSuelo = false;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    EXPECT_NEAR(body().velocity().x, 1.75f / 0.5f, 1e-4);
    EXPECT_NEAR(body().velocity().y, 2.45f / 0.5f, 1e-4);
    ASSERT_TRUE(h.press("furniture/btn_up_left"));
    // The press replaces the old velocity: adding to the 3.5 of the first press would have given
    // 0.
    EXPECT_NEAR(body().velocity().x, -1.75f / 0.5f, 1e-4);
    EXPECT_EQ(bola().numeroSaltosRealizado, 2);
    EXPECT_TRUE(jump_buttons_shown());
    ASSERT_TRUE(h.press("furniture/btn_down_left"));
    // Downward presses push a quarter harder sideways: 1.75 * 1.25 = 2.1875, over 0.5 gives 4.375.
    EXPECT_NEAR(body().velocity().x, -2.1875f / 0.5f, 1e-4);
    EXPECT_NEAR(body().velocity().y, -1.75f / 0.5f, 1e-4);
    EXPECT_EQ(bola().numeroSaltosRealizado, 3);
    EXPECT_FALSE(bola().puedeSaltar);
    EXPECT_FALSE(jump_buttons_shown());
    EXPECT_EQ(juego().movimientos, moves - 3);

    // Locked: a press (through the operation, the buttons being hidden) changes nothing.
    EXPECT_FALSE(h.press("furniture/btn_down_right"));
    // A velocity that no press gives, so an impulse would show. The direct call goes round the
    // hidden button and reaches the lock inside the method itself.
    body().set_velocity({0.5f, 0.25f});
    bola().MoverBolaAbajoDerecha();
    EXPECT_EQ(juego().movimientos, moves - 3);
    EXPECT_EQ(body().velocity(), (eng::Vec2{0.5f, 0.25f}));
    EXPECT_EQ(h.text("furniture/moves_text"), std::to_string(moves - 3));

    // A reset opens a new chain and shows the buttons.
    bola().ReiniciarContadorSaltos();
    EXPECT_TRUE(bola().puedeSaltar);
    EXPECT_EQ(bola().numeroSaltosRealizado, 0);
    EXPECT_TRUE(jump_buttons_shown());
    // It takes three presses to lock again, so the reset restored the whole chain and not a single
    // jump.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.press("furniture/btn_down_right"));
    EXPECT_FALSE(bola().puedeSaltar);
}

TEST_F(LevelTest, PressOnTheGroundSetsTheCountToOne) {
    play_fixture("3");
    bola().tocandoSuelo = false;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    EXPECT_EQ(bola().numeroSaltosRealizado, 2);
    // The chain stands at 2, so a press that merely added one would lock here. On the ground the
    // count becomes 1 instead, and it stays 1 for the two presses after it while the flag is true.
    bola().tocandoSuelo = true;
    ASSERT_TRUE(h.press("furniture/btn_up_left"));
    EXPECT_EQ(bola().numeroSaltosRealizado, 1);
    ASSERT_TRUE(h.press("furniture/btn_up_left"));
    ASSERT_TRUE(h.press("furniture/btn_up_left"));
    EXPECT_EQ(bola().numeroSaltosRealizado, 1);
    EXPECT_TRUE(bola().puedeSaltar);
}

TEST_F(LevelTest, JumpButtonsHaveKeysAndBigTargets) {
    ASSERT_TRUE(h.load("1"));
    const std::pair<const char*, const char*> keys[] = {{"furniture/btn_up_left", "Q"},
                                                        {"furniture/btn_down_left", "A"},
                                                        {"furniture/btn_up_right", "E"},
                                                        {"furniture/btn_down_right", "D"},
                                                        {"furniture/btn_map", "M"}};
    for (auto [id, key] : keys) {
        EXPECT_EQ(h.get<eng::Button>(id).key, key) << id;
        // The ball is the target of the map button too, since the same component that jumps also
        // switches the map view.
        EXPECT_EQ(h.get<eng::Button>(id).target.get(), &h.object("ball")) << id;
    }
}

// ---- speed cap and play zoom ---------------------------------------------------------------

TEST_F(LevelTest, SpeedCapKeepsDirectionAndLeavesTheCapItself) {
    play_fixture("3");
    struct Case {
        eng::Vec2 in, out;
    };
    // The cap is 6. A speed of exactly 6 is left alone; (8, 6) has length 10 and is scaled by 0.6
    // to (4.8, 3.6); -30 becomes -6 and keeps its sign.
    for (Case c : {Case{{6.0f, 0.0f}, {6.0f, 0.0f}}, Case{{0.0f, -6.0f}, {0.0f, -6.0f}},
                   Case{{8.0f, 6.0f}, {4.8f, 3.6f}}, Case{{-30.0f, 0.0f}, {-6.0f, 0.0f}},
                   Case{{1.0f, 2.0f}, {1.0f, 2.0f}}}) {
        body().set_velocity(c.in);
        // Called directly, without a physics step, so gravity cannot blur the numbers.
        bola().fixed_update(0.02f);
        EXPECT_NEAR(body().velocity().x, c.out.x, 1e-4) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(body().velocity().y, c.out.y, 1e-4) << c.in.x << "," << c.in.y;
    }
    // The cap stands at 10 after this call; up 2.5 and down 1 from there gives 11.5.
    bola().PonerVelocidadMaxAlStandar(3.0f);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 10.0f);
    bola().SubirVelocidadMax(2.5f);
    bola().BajarVelocidadMax(1.0f);
    EXPECT_FLOAT_EQ(bola().maxSpeed, 11.5f);
}

TEST_F(LevelTest, PlayZoomTreatsSixAsFast) {
    play_fixture("3");
    eng::Camera& cam = h.get<eng::Camera>("camera");
    // Counter and flag start in the slow state, so the checks can see a fast ball reset both.
    bola().waitCounter = 5.0f;
    bola().zoomInZoomInPlay = true;
    cam.size = 7.0f;
    body().set_velocity({6.0f, 0.0f});
    bola().late_update(0.02f);
    EXPECT_FALSE(bola().zoomInZoomInPlay);
    EXPECT_FLOAT_EQ(bola().waitCounter, 0.0f);
    EXPECT_FLOAT_EQ(cam.size, 8.0f);  // halfway to 9 at a zoom speed of 0.5

    // Just below 6 the wait begins. After 0.5 s the camera still moves out, from 8 halfway to 9;
    // after 1.1 s the flag turns and the size holds at 8.5. The step is half the remaining
    // distance per call, whatever the time passed in.
    body().set_velocity({5.99f, 0.0f});
    bola().late_update(0.5f);
    EXPECT_FALSE(bola().zoomInZoomInPlay);
    EXPECT_FLOAT_EQ(cam.size, 8.5f);
    bola().late_update(0.6f);
    EXPECT_TRUE(bola().zoomInZoomInPlay);
    EXPECT_FLOAT_EQ(cam.size, 8.5f);

    // Zoom-out only while play runs.
    bola().partidaEnMarcha = false;
    body().set_velocity({7.0f, 0.0f});
    // While playing, a speed of 7 would move the camera on towards 9; with partidaEnMarcha false
    // it stays.
    bola().late_update(0.02f);
    EXPECT_FLOAT_EQ(cam.size, 8.5f);
}

// ---- map view ------------------------------------------------------------------------------

TEST_F(LevelTest, MapViewRoundTripRestoresTheCamera) {
    play_level_1();
    eng::Camera& cam = h.get<eng::Camera>("camera");
    const eng::Vec3 start{-1.0f, 0.0f, -10.0f};  // where level 1's camera starts
    EXPECT_EQ(bola().posicionCamaraInicial, start);
    EXPECT_FLOAT_EQ(bola().sizeCamaraInicial, 9.0f);
    // Unlike the start view, and exact in binary floating point, so the return can be checked with
    // plain equality.
    const eng::Vec3 play{3.25f, -1.5f, -10.0f};
    cam.object().set_position(play);
    cam.size = 7.375f;

    ASSERT_TRUE(h.press("furniture/btn_map"));
    EXPECT_TRUE(bola().vistaMapa);
    EXPECT_TRUE(bola().modoMapa);
    EXPECT_FALSE(bola().partidaEnMarcha);
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
    EXPECT_EQ(cam.object().position(), start);
    EXPECT_EQ(cam.size, 9.0f);
    EXPECT_FALSE(jump_buttons_shown());
    EXPECT_FALSE(h.shown("furniture/btn_pause"));
    EXPECT_FALSE(h.shown("bg1"));
    // Lets frames run with time stopped, so anything that would move the camera or overwrite the
    // saved view has its chance before the way back.
    h.wait(1.0f);

    // The same button leads back. What returns is the view saved at the first press, not the
    // level's starting view.
    ASSERT_TRUE(h.press("furniture/btn_map"));
    EXPECT_EQ(cam.object().position(), play);
    EXPECT_EQ(cam.size, 7.375f);
    EXPECT_FALSE(bola().vistaMapa);
    EXPECT_TRUE(bola().partidaEnMarcha);
    EXPECT_EQ(h.rt().time_scale(), 1.0f);
    EXPECT_TRUE(jump_buttons_shown());
    EXPECT_TRUE(h.shown("furniture/btn_pause"));
    EXPECT_TRUE(h.shown("bg1"));
}

TEST_F(LevelTest, PauseAndResumeOfTheBall) {
    play_fixture("3");
    // Pausing changes the play flag and the time scale together; resuming has to restore both, or
    // the ball would stay frozen or deaf to play.
    bola().PararPartida();
    EXPECT_FALSE(bola().partidaEnMarcha);
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
    bola().ReanudarPartida();
    EXPECT_TRUE(bola().partidaEnMarcha);
    EXPECT_EQ(h.rt().time_scale(), 1.0f);
}

}  // namespace
