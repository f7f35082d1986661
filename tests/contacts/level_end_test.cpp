// The level end on fixture levels and the real ones: the chest stage and the victory stage, the
// star prize table, stored stars, the final-prize and chest videos' rewards, revival, the
// next-level rule and where a missing scene leads, and levels 1 and 2 won by their lines.

#include <gtest/gtest.h>

#include "apps/level_checker/line.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_painter.hpp"
#include "game/elements/controlador_enemigo.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "tests/contacts/contact_scenes.hpp"
#include "tests/level/scene_folder.hpp"

namespace {

using contacts_test::place;
using contacts_test::trigger;
using game::ControladorJuego;
using game::MovimientoBola;
using scenario::Harness;
using Strings = std::vector<std::string>;

// The ids are looked up through the harness on each call, so the list stays valid after another
// level is loaded.
constexpr const char* kJump[] = {"furniture/btn_up_left", "furniture/btn_up_right",
                                 "furniture/btn_down_left", "furniture/btn_down_right"};

// Base for the tests that play a level to its end. They load a level, set the controller's
// counters directly instead of playing for them, call an operation on the furniture object or
// press a button, then read panels, labels and the store.
class LevelEndTest : public ::testing::Test {
  protected:
    // A fixture level named `name` with its countdown played out.
    void play(const std::string& name, const eng::Json& extra = eng::Json::array(),
              const eng::Json& furniture = eng::Json::object()) {
        // ASSERT macros need a function returning void and leave only that function, so a failed
        // load ends this helper while the calling test's body runs on.
        ASSERT_TRUE(h.load_text(name, contacts_test::level(extra, furniture)));
        // The wait has to outlast the countdown; the flag checked next shows that play has really
        // begun.
        h.wait(5.05f);
        ASSERT_TRUE(bola().partidaEnMarcha);
    }
    // Looked up on each call instead of kept, because several tests load a second level through
    // the same harness and must then read the new level's controller. Valid only once a level is
    // loaded.
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    MovimientoBola& bola() { return *MovimientoBola::sharedInstance.get(); }
    // Calls the chest operation directly with the chest as its argument, without going through the
    // button. A chest whose button is already off can therefore be opened again, which the range
    // test relies on; h.press would return false there.
    void open_chest(const char* id) {
        eng::OpArg arg;
        arg.object = &h.object(id);
        h.call("furniture", "AbrirCofreVictoria", arg);
    }
    // True when all four are shown. A false result proves only that at least one is hidden, not
    // that all of them are.
    bool jump_buttons_shown() {
        bool all = true;
        for (const char* id : kJump) all = all && h.shown(id);
        return all;
    }

    // GoogleTest builds a new fixture object for each test, so each starts with its own harness.
    // Within one test the stored values outlive a reload, which the star and key tests use.
    Harness h;
};

// ---- chest stage and victory stage -----------------------------------------------------------

TEST_F(LevelEndTest, NoChestOpenedGoesStraightToTheVictoryPanel) {
    play("5");
    // The fixture level needs one enemy less to be won, so a single call ends it.
    h.call("furniture", "RestarEnemigo");
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
    EXPECT_FALSE(h.shown("furniture/panel_chests"));
    EXPECT_FALSE(jump_buttons_shown());
    // With time still running at 1.0, the ball is kept still by switching its collider off and
    // making its body static, not by a pause.
    EXPECT_FALSE(h.get<eng::CircleCollider>("ball").enabled());
    EXPECT_EQ(h.get<eng::RigidBody>("ball").type(), eng::BodyType::Static);
    EXPECT_TRUE(bola().partidaEnMarcha) << "a victory leaves play and time as they are";
    EXPECT_EQ(h.rt().time_scale(), 1.0f);
}

TEST_F(LevelEndTest, ChestStageComesFirstAndContinueWaitsForAChest) {
    h.store().set_int("Monedas", 100);
    play("5");
    // Stands in for picking up a chest during play. It has to be set before the win, since a count
    // of 0 leads straight to the victory panel.
    juego().numeroCofresCogidoint = 1;
    // Drops the writes made while loading and playing, so that the empty check below covers the
    // win alone.
    h.store().written.clear();
    h.call("furniture", "RestarEnemigo");
    EXPECT_TRUE(h.shown("furniture/panel_chests"));
    EXPECT_FALSE(h.shown("furniture/panel_victory"));
    EXPECT_TRUE(jump_buttons_shown()) << "the chest panel lies over them";
    EXPECT_EQ(h.text("furniture/chests_coins"), "100");
    EXPECT_TRUE(h.store().written.empty()) << "nothing is stored in the chest stage";

    // The press itself succeeds, as the button is active; it is the stage that does not move on
    // while no chest has been opened.
    ASSERT_TRUE(h.press("furniture/panel_chests_main"));
    EXPECT_TRUE(h.shown("furniture/panel_chests")) << "continue before opening: still chests";
    EXPECT_FALSE(h.shown("furniture/panel_victory"));

    ASSERT_TRUE(h.press("furniture/chest_a"));
    // The draw is random, so the expected values are built from it: a draw of 80 on top of 100
    // coins must give 180 in the controller, on the label and in the store.
    std::int32_t draw = juego().numeroMonedasAzarCofre;
    EXPECT_GE(draw, 75);
    EXPECT_LE(draw, 149);
    EXPECT_EQ(juego().numeroMonedasInt, 100 + draw);
    EXPECT_EQ(h.text("furniture/chests_coins"), std::to_string(100 + draw));
    EXPECT_EQ(h.store().get_int("Monedas"), 100 + draw);
    EXPECT_EQ(h.text("furniture/chest_a_amount"), std::to_string(draw));
    EXPECT_EQ(h.store().get_int("CofresAbiertosNivel5"), 1);
    EXPECT_EQ(h.triggers("furniture/chest_a"), (Strings{"SacarPremioCofreTrigg"}));
    EXPECT_FALSE(h.press("furniture/chest_a")) << "each chest opens once";
    EXPECT_EQ(juego().cofresAbiertosPanelVictoria, 1);

    ASSERT_TRUE(h.press("furniture/panel_chests_main"));
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
    EXPECT_FALSE(h.shown("furniture/panel_chests"));
    EXPECT_FALSE(jump_buttons_shown());
}

// One chest picked up in play is enough to open several on the panel. With no coins stored
// beforehand, draws of 80 and 120 must add up to 200.
TEST_F(LevelEndTest, EachChestAddsItsOwnDraw) {
    play("5");
    juego().numeroCofresCogidoint = 1;
    h.call("furniture", "FinalPartidaVictoria");
    open_chest("furniture/chest_a");
    // Copied before the next chest is opened, because the second draw overwrites the same field.
    std::int32_t first = juego().numeroMonedasAzarCofre;
    open_chest("furniture/chest_c");
    std::int32_t second = juego().numeroMonedasAzarCofre;
    EXPECT_EQ(juego().numeroMonedasInt, first + second);
    EXPECT_EQ(h.text("furniture/chest_c_amount"), std::to_string(second));
    EXPECT_TRUE(h.get<eng::Button>("furniture/chest_b").interactable);
    EXPECT_EQ(juego().cofresAbiertosPanelVictoria, 2);
}

TEST_F(LevelEndTest, AnOpenedChestShowsItsPrizeInFullColourWithACoin) {
    play("5");
    juego().numeroCofresCogidoint = 1;
    h.call("furniture", "FinalPartidaVictoria");
    ASSERT_TRUE(h.press("furniture/chest_a"));
    h.wait(0.5f);
    // A default-made colour is the untinted one, so equality with it means the picture is drawn
    // without greying.
    const eng::Color full{};
    // State and look are checked apart: the opened chest's button is off, yet it must look the
    // same as the unopened chest_b.
    const auto& opened = h.get<eng::Button>("furniture/chest_a");
    EXPECT_FALSE(opened.interactable) << "it opens once";
    EXPECT_EQ(eng::button_look(&opened), full) << "taken, not greyed as if it could not be used";
    EXPECT_EQ(h.get<eng::Image>("furniture/chest_a").picture, "chest_open");
    EXPECT_TRUE(h.object("furniture/chest_a_prize").shown());
    EXPECT_EQ(h.get<eng::Image>("furniture/chest_a_coin").picture, "icon_coin");
    EXPECT_EQ(h.get<eng::Image>("furniture/chest_a_coin").tint, full);
    EXPECT_EQ(eng::button_look(&h.get<eng::Button>("furniture/chest_b")), full);
    // The prize label stays where the controller writes it.
    EXPECT_EQ(h.object("furniture/chest_a").child(0)->child(0),
              &h.object("furniture/chest_a_amount"));
}

// The video pays the latest draw a second time, so a draw of 80 ends at 160. It also moves on to
// the victory panel by itself, but only once a chest is open; before that it pays 0 and the chest
// stage stays.
TEST_F(LevelEndTest, ChestVideoRewardAddsTheDrawAgain) {
    play("5");
    juego().numeroCofresCogidoint = 1;
    h.call("furniture", "FinalPartidaVictoria");
    h.call("furniture", "VideoVistoX2CofreVictoria");
    EXPECT_EQ(juego().numeroMonedasInt, 0) << "before any chest the draw is 0";
    EXPECT_TRUE(h.shown("furniture/panel_chests"));

    open_chest("furniture/chest_b");
    std::int32_t draw = juego().numeroMonedasAzarCofre;
    h.call("furniture", "VideoVistoX2CofreVictoria");
    EXPECT_EQ(juego().numeroMonedasInt, 2 * draw);
    EXPECT_EQ(h.store().get_int("Monedas"), 2 * draw);
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
}

TEST_F(LevelEndTest, ChestDrawsCoverTheirRange) {
    play("5");
    juego().numeroCofresCogidoint = 1;
    h.call("furniture", "FinalPartidaVictoria");
    // Both start values lie outside the range of draws, so the first draw replaces them.
    std::int32_t low = 1000, high = -1;
    // The range holds 75 values. If they are equally likely, 2000 draws miss a given end with a
    // chance of about 2 in a trillion, so the exact checks on both ends are stable in practice.
    // The same chest serves for all the draws.
    for (int i = 0; i < 2000; ++i) {
        open_chest("furniture/chest_a");
        low = std::min(low, juego().numeroMonedasAzarCofre);
        high = std::max(high, juego().numeroMonedasAzarCofre);
    }
    EXPECT_EQ(low, 75);
    EXPECT_EQ(high, 149);
}

// ---- the star prize table ------------------------------------------------------------------

struct PrizeCase {
    int stars;
    const char* picture;
    // Kept apart from the coins paid, since the two can differ: with 4 stars the label still reads
    // +30 while the video pays 0.
    const char* coins_text;
    int coins;
    bool key;  // the key prize is shown
    int keys;  // keys the video pays
};

// LevelEndTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PrizeTest : public LevelEndTest, public ::testing::WithParamInterface<PrizeCase> {};

// The win only shows the prize and the video pays it. With 3 stars, 10 coins and 2 keys stay as
// they are at the win, then become 60 and 3 after the video.
TEST_P(PrizeTest, StarsPickThePictureAndTheOfferedPrize) {
    const PrizeCase& c = GetParam();
    // Stored before the level is loaded, so that the controller starts from these balances.
    h.store().set_int("Monedas", 10);
    h.store().set_int("Llaves", 2);
    play("6");
    juego().numEstrellasCogidas = c.stars;
    h.call("furniture", "RestarEnemigo");
    EXPECT_EQ(h.get<eng::Image>("furniture/victory_stars").picture, c.picture);
    EXPECT_EQ(h.text("furniture/victory_prize_coins"), c.coins_text);
    EXPECT_EQ(h.shown("furniture/victory_prize_key"), c.key);
    if (c.key) {
        EXPECT_EQ(h.text("furniture/victory_prize_key"), "+1");
    }
    EXPECT_EQ(h.store().get_int("Monedas"), 10) << "the prize is only offered";

    h.call("furniture", "VideoVistoPremioFinalVictoria");
    EXPECT_EQ(h.store().get_int("Monedas"), 10 + c.coins);
    EXPECT_EQ(h.store().get_int("Llaves"), 2 + c.keys);
    EXPECT_EQ(h.text("furniture/victory_coins"), std::to_string(10 + c.coins));
    EXPECT_EQ(h.text("furniture/victory_keys"), std::to_string(2 + c.keys));
    EXPECT_FALSE(h.shown("furniture/victory_video")) << "paid once";
    // The paid video leaves time stopped, unlike the victory itself, which leaves the scale at 1.
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
}

// The star count becomes the test's name suffix, so it must differ from case to case; GoogleTest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Stars, PrizeTest,
                         ::testing::Values(PrizeCase{0, "star_0", "+30", 30, false, 0},
                                           PrizeCase{1, "star_1", "+35", 35, false, 0},
                                           PrizeCase{2, "star_2", "+40", 40, false, 0},
                                           PrizeCase{3, "star_3", "+50", 50, true, 1},
                                           // Beyond the table the scene's values stay and
                                           // the video pays nothing.
                                           PrizeCase{4, "star_0", "+30", 0, true, 0}),
                         [](const auto& info) { return std::to_string(info.param.stars); });

// A better result adds its whole star count to the total, not just the gain: 1 star gives a total
// of 1, then 3 stars give 1 + 3 = 4. A later, worse result of 2 changes neither the level's best
// nor the total.
TEST_F(LevelEndTest, BestStarsOneThenThreeAddOneAndThree) {
    // Reloads the level in the same harness, so each win meets the stars stored by the one before.
    auto win = [&](int stars) {
        play("7");
        juego().numEstrellasCogidas = stars;
        h.call("furniture", "RestarEnemigo");
    };
    win(1);
    EXPECT_EQ(h.store().get_int("Nivel_7_Estrellas"), 1);
    EXPECT_EQ(h.store().get_int("EstrellasTotales"), 1);
    EXPECT_EQ(h.store().get_int("UltimoNivelSuperado"), 7);
    win(3);
    EXPECT_EQ(h.store().get_int("Nivel_7_Estrellas"), 3);
    EXPECT_EQ(h.store().get_int("EstrellasTotales"), 4);
    win(2);
    EXPECT_EQ(h.store().get_int("Nivel_7_Estrellas"), 3);
    EXPECT_EQ(h.store().get_int("EstrellasTotales"), 4);
}

TEST_F(LevelEndTest, VictoryStoresItsKeysInOrder) {
    // Higher than the level about to be won, so the win must not write this key at all; it is
    // missing from the expected list below.
    h.store().set_int("UltimoNivelSuperado", 9);
    // Places a key and points the controller's llave1 at it by id, which ties the pickup to the
    // level's record of taken keys.
    play("4", eng::Json::array({place("key", "key", {-20, 20})}),
         {{"furniture", {{"components", {{"ControladorJuego", {{"llave1", "@key"}}}}}}}});
    trigger(h, "key");
    juego().numEstrellasCogidas = 2;
    // Cleared after the pickup, because taking the key already stores Llaves; what remains is the
    // victory's own writes in their order.
    h.store().written.clear();
    h.call("furniture", "RestarEnemigo");
    EXPECT_EQ(h.store().written, (Strings{"LlavesCogidasNivel4", "Monedas", "Llaves",
                                          "Nivel_4_Estrellas", "EstrellasTotales"}));
    EXPECT_EQ(h.store().get_int("UltimoNivelSuperado"), 9) << "a lower level leaves it";
}

// ---- defeat and revival --------------------------------------------------------------------

TEST_F(LevelEndTest, KeyTakenThenLevelLostIsGoneNextTime) {
    eng::Json key = eng::Json::array({place("key", "key", {-20, 20})});
    eng::Json wiring = {
        {"furniture", {{"components", {{"ControladorJuego", {{"llave1", "@key"}}}}}}}};
    play("4", key, wiring);
    trigger(h, "key");
    EXPECT_EQ(h.store().get_int("Llaves"), 1);
    EXPECT_FALSE(h.store().has("LlavesCogidasNivel4")) << "written only when the level ends";
    // Defeat comes with the jump tried when no moves are left, not on reaching 0, so the counter
    // is set to 0 and one more jump is pressed.
    juego().movimientos = 0;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    ASSERT_TRUE(h.shown("furniture/panel_defeat"));
    // A defeat records the taken key just as a victory does, but it stores no stars.
    EXPECT_EQ(h.store().get_int("LlavesCogidasNivel4"), 1);
    EXPECT_FALSE(h.store().has("Nivel_4_Estrellas"));

    // Loading the level again over the same store must hide the key already taken, while the key
    // count of 1 is kept.
    ASSERT_TRUE(h.load_text("4", contacts_test::level(key, wiring)));
    EXPECT_FALSE(h.shown("key"));
    EXPECT_EQ(juego().numeroLlavesInt, 1);
}

struct ReviveCase {
    int coins;
    bool revived;
};

class ReviveByCoinsTest : public LevelEndTest, public ::testing::WithParamInterface<ReviveCase> {};

// Revival by coins takes 25 coins and gives 10 moves and one heart. With 60 coins, 35 are left;
// the moves go from -1 to 9 and the hearts from 2 to 3. With too few coins nothing changes: the
// panel stays, time stays stopped and nothing is stored.
TEST_P(ReviveByCoinsTest, RevivalCostsTwentyFiveCoins) {
    h.store().set_int("Monedas", GetParam().coins);
    play("8");
    juego().movimientos = 0;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    ASSERT_TRUE(h.shown("furniture/panel_defeat"));
    h.store().written.clear();
    // The button accepts the press in both cases; the price is checked behind it.
    EXPECT_TRUE(h.press("furniture/panel_defeat_main"));
    if (!GetParam().revived) {
        EXPECT_TRUE(h.shown("furniture/panel_defeat"));
        EXPECT_EQ(juego().numeroMonedasInt, GetParam().coins);
        // The refused jump has already been counted, which takes the counter from 0 to -1. That is
        // also why a paid revival ends at 9 and not at 10.
        EXPECT_EQ(juego().movimientos, -1);
        EXPECT_EQ(h.rt().time_scale(), 0.0f);
        EXPECT_TRUE(h.store().written.empty());
        return;
    }
    EXPECT_FALSE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(h.text("furniture/coins_text"), std::to_string(GetParam().coins - 25));
    EXPECT_EQ(h.store().get_int("Monedas"), GetParam().coins - 25);
    EXPECT_EQ(juego().movimientos, 9);
    EXPECT_EQ(h.text("furniture/moves_text"), "9");
    EXPECT_EQ(juego().vida, 3);
    EXPECT_TRUE(h.shown("furniture/heart3"));
    EXPECT_EQ(h.triggers("furniture/heart3"), (Strings{"GanarCorazon"}));
    EXPECT_TRUE(jump_buttons_shown());
    EXPECT_TRUE(bola().partidaEnMarcha);
    EXPECT_EQ(h.rt().time_scale(), 1.0f);
}

// 24 and 25 lie on either side of the price: 25 is just enough and leaves 0 coins.
INSTANTIATE_TEST_SUITE_P(Coins, ReviveByCoinsTest,
                         ::testing::Values(ReviveCase{24, false}, ReviveCase{25, true},
                                           ReviveCase{60, true}));

// Losing the last heart takes the lives from 1 to 0 and the revival brings them back to 1. No jump
// was made, so the moves go from the full 25 to 35.
TEST_F(LevelEndTest, VideoRevivalAfterTheLastHeartShowsTheFirstAgain) {
    play("8");
    juego().vida = 1;
    h.call("furniture", "RestarVida");
    // After a lost heart the panel is checked only after a short wait; after a jump without moves
    // it is expected at once.
    h.wait(0.3f);
    ASSERT_TRUE(h.shown("furniture/panel_defeat"));
    h.call("furniture", "VideoVistoRevivirDesdeDerrota");
    EXPECT_EQ(juego().vida, 1);
    EXPECT_EQ(juego().movimientos, 35);
    // Triggers are kept in the order they were set, so the list shows the heart lost first and
    // regained afterwards.
    EXPECT_EQ(h.triggers("furniture/heart1"), (Strings{"PerderCorazon", "GanarCorazon"}));
    EXPECT_EQ(juego().numeroMonedasInt, 0) << "no coins are spent";
}

// Five hearts are the most a revival leaves. The extra moves are still given, 25 + 10 = 35, but no
// heart is added and the fifth one plays no animation.
TEST_F(LevelEndTest, RevivalAtFiveHeartsLeavesThem) {
    h.store().set_int("Monedas", 30);
    play("8");
    juego().vida = 5;
    h.call("furniture", "FinalPartidaDerrota");
    h.call("furniture", "RevivirPorMonedas");
    EXPECT_EQ(juego().vida, 5);
    EXPECT_EQ(juego().movimientos, 35);
    EXPECT_TRUE(h.triggers("furniture/heart5").empty());
}

TEST_F(LevelEndTest, VideoRequestsWithoutTheServiceChangeNothing) {
    play("8");
    // Removes the object that provides the videos, so the four requests below find no service to
    // ask.
    h.rt().destroy_now(&h.object("furniture/ads"));
    h.call("furniture", "FinalPartidaDerrota");
    for (const char* op : {"RevivirDesdePanelDerrota", "VerVideoContinuarDesdeDerrota",
                           "BotonVerVideoPremioFinalVictoria", "VerVideoX2CofreVictoria"}) {
        // Measured anew for each request, so each must add exactly one entry of its own, a warning
        // that names the missing service.
        std::size_t before = h.rt().log().entries().size();
        h.call("furniture", op);
        ASSERT_EQ(h.rt().log().entries().size(), before + 1) << op;
        EXPECT_EQ(h.rt().log().entries().back().level, eng::LogLevel::Warning);
        EXPECT_NE(h.rt().log().entries().back().text.find("rewarded-video"), std::string::npos);
    }
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(juego().movimientos, 25);
}

// ---- the next-level rule and where it leads ------------------------------------------------

struct NextCase {
    int level;
    int stars;
    const char* scene;
};

// The rule is a static function of level and stars, so no level has to be loaded here.
class NextSceneTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextSceneTest, RuleNamesTheNextScene) {
    EXPECT_EQ(ControladorJuego::SiguienteEscena(GetParam().level, GetParam().stars),
              GetParam().scene);
}

// The pairs pin both sides of each star gate: 27 to leave level 10, 55 for level 20 and 84 for
// level 30. Level 12 leads to the map whatever the stars, while 1, 7 and 31 pass with none.
INSTANTIATE_TEST_SUITE_P(Levels, NextSceneTest,
                         ::testing::Values(NextCase{7, 0, "8"}, NextCase{1, 0, "2"},
                                           NextCase{10, 26, "MapaNiveles"}, NextCase{10, 27, "11"},
                                           NextCase{12, 0, "MapaNiveles"},
                                           NextCase{12, 90, "MapaNiveles"},
                                           NextCase{20, 54, "MapaNiveles"}, NextCase{20, 55, "21"},
                                           NextCase{30, 83, "MapaNiveles"}, NextCase{30, 84, "31"},
                                           NextCase{31, 0, "32"}));

TEST_F(LevelEndTest, NextAfterLevelTenShowsTheRatingPanel) {
    // 30 stars pass the gate of 27, so the rule would name "11"; the rating panel must come up all
    // the same.
    h.store().set_int("EstrellasTotales", 30);
    play("10");
    h.call("furniture", "RestarEnemigo");
    ASSERT_TRUE(h.press("furniture/panel_victory_main"));
    // A requested scene arrives on a later frame, so two frames are run before the unchanged name
    // can show that none was requested.
    h.frames(2);
    EXPECT_TRUE(h.shown("furniture/panel_rating"));
    EXPECT_EQ(h.rt().scene_name(), "10") << "nothing is loaded";
}

TEST_F(LevelEndTest, NextAfterLevelOneLoadsLevelTwo) {
    ASSERT_TRUE(h.load("1"));
    h.wait(5.05f);
    h.call("furniture", "RestarEnemigo");
    ASSERT_TRUE(h.press("furniture/panel_victory_main"));
    // The next scene replaces the current one during this frame, not inside the button press.
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "2");
    ASSERT_NE(ControladorJuego::sharedInstance.get(), nullptr);
    EXPECT_EQ(juego().nivel, 2);
}

// Level 30 is the last: with every star its rule names "31", which the game does not have, so
// its victory says the way on is the map and goes there without trying a missing scene.
TEST_F(LevelEndTest, TheLastLevelLeadsToTheMapAndSaysSo) {
    struct Case {
        const char* level;
        const char* label;
        const char* lands;
    };
    for (const Case& c : {Case{"29", "Next level", "30"}, Case{"30", "World map", "MapaNiveles"}}) {
        SCOPED_TRACE(c.level);
        // Three stars for each of 30 levels, which clears the gate of 84 after level 30. Only the
        // missing scene is then left to send the player to the map.
        h.store().set_int("EstrellasTotales", 90);
        ASSERT_TRUE(h.load(c.level));
        h.wait(5.05f);
        h.call("furniture", "RestarEnemigo");
        EXPECT_EQ(h.text("furniture/panel_victory_main_label"), c.label);
        // Taken just before the press, so that messages from loading and playing the level do not
        // count against leaving it.
        std::size_t before = h.rt().log().entries().size();
        ASSERT_TRUE(h.press("furniture/panel_victory_main"));
        h.frames(2);
        EXPECT_EQ(h.rt().scene_name(), c.lands);
        for (std::size_t i = before; i < h.rt().log().entries().size(); ++i)
            EXPECT_LT(h.rt().log().entries()[i].level, eng::LogLevel::Warning)
                << h.rt().log().entries()[i].text;
    }
}

TEST_F(LevelEndTest, RestartLoadsTheSameLevelAfresh) {
    ASSERT_TRUE(h.load("1"));
    h.wait(5.05f);
    // Forces a defeat with the next jump, since the retry button is pressed from the defeat panel.
    // The full 25 moves and the countdown then show that nothing of the lost round is left.
    juego().movimientos = 0;
    ASSERT_TRUE(h.press("furniture/btn_up_right"));
    ASSERT_TRUE(h.press("furniture/defeat_retry"));
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "1");
    EXPECT_EQ(juego().movimientos, 25);
    EXPECT_TRUE(h.shown("furniture/countdown_panel"));
}

struct MissingCase {
    const char* name;
    std::vector<std::string> scenes;
    const char* op;
    const char* lands;  // scene name afterwards
    // True where no fallback scene exists either: the level must then stay loaded and log an error
    // saying so.
    bool error;
};

class MissingSceneTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingSceneTest, MissingSceneLandsOnTheMapOrTheStart) {
    const MissingCase& c = GetParam();
    // Declared before the harness so that it is destroyed after it; the harness reads its scenes
    // from this folder.
    scenario::SceneFolder folder;
    for (const auto& scene : c.scenes) folder.add(scene);
    Harness h(folder.path());
    // Level 14's next scene, "15", is in no folder here.
    ASSERT_TRUE(h.load_text("14", contacts_test::level()));
    h.wait(5.05f);
    h.call("furniture", "RestarEnemigo");
    h.call("furniture", c.op);
    h.frames(3);
    EXPECT_EQ(h.rt().scene_name(), c.lands);
    // Compares two truths, so it fails both when an expected error is missing and when a
    // successful fallback logs one.
    EXPECT_EQ(!h.log_errors().empty(), c.error);
    if (c.error) {
        EXPECT_NE(h.log_errors().back().find("staying"), std::string::npos);
    }
}

// The first case offers both fallbacks and must land on the map, which shows that the map is tried
// before the start scene.
INSTANTIATE_TEST_SUITE_P(
    Folders, MissingSceneTest,
    ::testing::Values(
        MissingCase{
            "NextToTheMap", {"MapaNiveles", "Inicio"}, "SiguienteNivel", "MapaNiveles", false},
        MissingCase{"NextToTheStart", {"Inicio"}, "SiguienteNivel", "Inicio", false},
        MissingCase{"NextStays", {}, "SiguienteNivel", "14", true},
        MissingCase{"MenuToTheMap", {"MapaNiveles"}, "IrAMenu", "MapaNiveles", false},
        MissingCase{"MenuToTheStart", {"Inicio"}, "IrAMenu", "Inicio", false},
        MissingCase{"WipStays", {}, "VolverPorWIP", "14", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- levels 1 and 2 won by their lines -------------------------------------------------------

// Created in place of the enemy's burst: notes whether the victory had already begun.
class BurstProbe : public eng::Component {
  public:
    // Static because the engine creates the probe from a template and the test holds no instance.
    // The values outlive a test, so the counter is reset before each line is played.
    static inline int created = 0;
    static inline bool victory_first = false;
    // Runs at the moment the burst is created, which is when the victory panel must already be
    // switched on. With no controller or no panel it records false.
    void awake() override {
        ++created;
        ControladorJuego* j = ControladorJuego::sharedInstance.get();
        eng::Object* panel = j ? j->panelVictoria.get() : nullptr;
        victory_first = panel && panel->shown_self();
    }
};

class WinningLineTest : public ::testing::TestWithParam<const char*> {};

// Counts the hearts still lying in the level, so the difference between two calls is the number
// picked up.
int count_hearts(const eng::Runtime& rt) {
    int n = 0;
    rt.for_each_object([&](eng::Object& o) { n += o.has_tag("Corazon") ? 1 : 0; });
    return n;
}

// The kept winning line of the level, played as written.
TEST_P(WinningLineTest, KeptLineWinsFromTheCountdownWithinTheBudget) {
    // The registry is shared by the whole process and this test runs once per level, so the probe
    // is added the first time only.
    if (!eng::Registry::instance().find("BurstProbe"))
        eng::Registry::instance().add<BurstProbe>("BurstProbe");
    BurstProbe::created = 0;
    const std::string level = GetParam();
    lines::KeptLines kept;
    ASSERT_EQ(lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, level), kept), "");
    ASSERT_TRUE(kept.win);
    lines::LevelPlay play(SALTARIN_DATA_DIR, level);
    ASSERT_EQ(play.error(), "");
    eng::Runtime& rt = play.session().runtime();
    // Swaps the enemy's burst for the probe before the line is played, so that its creation marks
    // the enemy's end.
    rt.find_key("enemy")->get<game::ControladorEnemigo>()->explosion =
        scenario::component_template("BurstProbe");

    // Hearts picked up on the way count in: the line must still come through unhurt.
    const int hearts_in_level = count_hearts(rt);
    // Plays the line from its first press to its last, with no shift in the timing of the hand.
    lines::Outcome o = play.play(*kept.win, 0, kept.win->presses.size(), lines::HandShift(0), true);
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    EXPECT_FALSE(o.refused);
    EXPECT_TRUE(juego.panelVictoria->shown_self());
    EXPECT_FALSE(rt.find_key("enemy"));
    EXPECT_EQ(BurstProbe::created, 1);
    EXPECT_TRUE(BurstProbe::victory_first) << "the victory begins before the enemy's burst";
    // Whole-number division: a budget of 25 asks for at least 8 moves left.
    EXPECT_GE(juego.movimientos, juego.movimientosIniciales / 3) << "a third of the budget left";
    // Starts from 2 lives and adds one for each heart picked up. With one heart in the level and
    // none left, the result must be 3; a lost life would make it fall short.
    EXPECT_EQ(juego.vida, 2 + hearts_in_level - count_hearts(rt)) << "won without a scratch";
    EXPECT_EQ(rt.store().get_int("UltimoNivelSuperado"), std::stoi(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningLineTest, ::testing::Values("1", "2"),
                         [](const auto& info) { return "Level" + std::string(info.param); });

}  // namespace

// ---- level 1's key and chest -------------------------------------------------------------------

namespace {

// One step of a played route: the button to press and how long to wait before the next press.
struct Press {
    const char* button;
    float wait;
};

constexpr const char* UL = "furniture/btn_up_left";
constexpr const char* UR = "furniture/btn_up_right";

}  // namespace

// Plays the real level 1 by button presses, so it depends on the level's layout as well as the
// rules: key first, then the climb to the chest, then the win.
TEST(LevelOneChest, KeyBehindTheStartOpensTheChestOnTheHighLedgeAndTheChestStageComesFirst) {
    Harness h;
    ASSERT_TRUE(h.load("1"));
    h.wait(5.05f);
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    ASSERT_TRUE(h.press(UL));
    h.wait(1.5f);
    EXPECT_EQ(juego.numeroLlavesInt, 1) << "a jump up-left takes the key";
    EXPECT_FALSE(h.exists("key"));
    // The waits are part of the route: the two jumps to the right get 1.6 each, while the jumps to
    // the left follow each other after 0.5 to form the chain. Changing one shifts where the ball
    // is at the next press.
    for (const Press& p :
         std::vector<Press>{{UR, 1.6f}, {UR, 1.6f}, {UL, 0.5f}, {UL, 0.5f}, {UL, 1.0f}}) {
        ASSERT_TRUE(h.press(p.button)) << p.button;
        h.wait(p.wait);
    }
    h.wait(1.0f);
    EXPECT_EQ(juego.numeroCofresCogidoint, 1)
        << "two steps up, then a chain of three up-left reaches the high ledge";
    // The chest uses up the key, taking the count from 1 to 0.
    EXPECT_EQ(juego.numeroLlavesInt, 0);
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(h.store().get_int("Llaves", -1), 0);
    EXPECT_TRUE(juego.cofrePanelSuperior->shown_self());
    // The route ends at the chest, so the win is called directly; the chest collected on the way
    // must bring up the chest stage first.
    h.call("furniture", "RestarEnemigo");
    EXPECT_TRUE(h.shown("furniture/panel_chests"));
    EXPECT_FALSE(h.shown("furniture/panel_victory"));
}
