// Scenario tests of the pause menu and the level shop: offers and their prices, the level skip,
// rewarded-video requests and rewards, sound buttons, restart and map, and what moves while the
// game stands still. Played headless on small fixture levels written to a scene folder.
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/publicidad_video.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "tests/level/level_fixtures.hpp"
#include "tests/level/scenario_harness.hpp"
#include "tests/level/scene_folder.hpp"

namespace {

using game::ControladorJuego;
using game::MovimientoBola;
using scenario::Harness;
using Strings = std::vector<std::string>;

// Tints are compared for exact equality. White marks a heart still held or the sound setting not
// in use, black a lost heart, and half alpha the sound setting in use.
const eng::Color kWhole{1, 1, 1, 1};
const eng::Color kBlack{0, 0, 0, 1};
const eng::Color kHalf{1, 1, 1, 0.5f};

// Shared fixture: play() brings a level to the point where the ball is in play, pause() opens the
// menu through its real button, and the small accessors read the state back. The helpers that
// assert return void because ASSERT_ macros need it; a failure there ends the helper only.
class PauseTest : public ::testing::Test {
  protected:
    // Loads fixture level `level` with `coins` and `keys` stored and plays its countdown out.
    void play(const std::string& level, int coins = 0, int keys = 0) {
        // Both scenes must be in the folder before the harness is built on its path. MapaNiveles
        // is there so that the level skip and the map button have a scene to load.
        folder.add(level, scenario::fixture_level());
        folder.add("MapaNiveles");
        h = std::make_unique<Harness>(folder.path());
        // Coins and keys go into the store before the level loads, so that the level starts with
        // them.
        h->store().set_int("Monedas", coins);
        h->store().set_int("Llaves", keys);
        ASSERT_TRUE(h->load(level));
        // Just over five seconds, enough for the countdown to end. The assertion after it makes
        // sure the ball is really in play before a test pauses it.
        h->wait(5.05f);
        ASSERT_TRUE(bola().partidaEnMarcha);
    }
    void pause() {
        ASSERT_TRUE(h->press("furniture/btn_pause"));
        ASSERT_TRUE(h->shown("furniture/panel_pause"));
    }
    // Looked up on each call and not kept, because reloading the level replaces the controller and
    // a stored reference would then point at the old one.
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    MovimientoBola& bola() { return *MovimientoBola::sharedInstance.get(); }
    eng::Color tint(const std::string& id) { return h->get<eng::Image>("furniture/" + id).tint; }
    std::string text(const std::string& id) { return h->text("furniture/" + id); }
    Strings coin_triggers() { return h->triggers("furniture/pause_coins"); }
    // Paused means both: the engine's time scale is zero and the ball no longer counts the game as
    // running. Either one alone is not enough.
    bool stopped() { return h->rt().time_scale() == 0.0f && !bola().partidaEnMarcha; }
    bool offered(const std::string& id) {
        return h->get<eng::Button>("furniture/" + id).interactable;
    }

    // Declared before the harness, so it is destroyed after it and the scene folder outlives the
    // engine that loads from it.
    scenario::SceneFolder folder;
    std::unique_ptr<Harness> h;
};

// ---- pausing and continuing ----------------------------------------------------------------

TEST_F(PauseTest, PauseStopsPlayAndShowsHeartsAndCounters) {
    play("4", 17, 2);
    // Written straight into the controller before pausing, since opening the menu is what copies
    // these values to its hearts and labels.
    juego().vida = 3;
    juego().movimientos = 21;
    // Taken before the pause and compared twice: it must be unchanged after a second of waiting in
    // the menu, and higher two frames after play continues.
    std::uint64_t steps = h->rt().physics_step_count();
    pause();
    EXPECT_TRUE(stopped());
    // With vida at 3, hearts 1 to 3 are white and 4 and 5 are black.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(tint("pause_heart" + std::to_string(k)), k <= 3 ? kWhole : kBlack) << k;
    EXPECT_EQ(text("pause_coins"), "17");
    EXPECT_EQ(text("pause_keys"), "2");
    EXPECT_EQ(text("pause_moves"), "21");
    // The card pops in although time stands still.
    h->frames(6);
    EXPECT_LT(h->object("furniture/panel_pause").local_scale().x, 0.99f);
    h->wait(1.0f);
    // Exact equality, so the pop must end on a scale of one and not merely close to it.
    EXPECT_EQ(h->object("furniture/panel_pause").local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(h->rt().physics_step_count(), steps) << "no physics while paused";
    EXPECT_TRUE(h->shown("furniture/panel_pause"));

    ASSERT_TRUE(h->press("furniture/panel_pause_main"));
    EXPECT_EQ(h->rt().time_scale(), 1.0f);
    EXPECT_TRUE(bola().partidaEnMarcha);
    EXPECT_FALSE(h->shown("furniture/panel_pause"));
    h->frames(2);
    EXPECT_GT(h->rt().physics_step_count(), steps);
}

TEST_F(PauseTest, HeartsOutsideOneToFiveLeaveThePauseTintsAsTheyWere) {
    play("4");
    // The first pause, with five hearts, turns every pause heart white. The loop then shows that
    // 0, -1 and 6 repaint nothing: a count clamped to zero would turn all five black.
    juego().vida = 5;
    pause();
    h->call("furniture", "ContinuarDesdePause");
    for (int vida : {0, -1, 6}) {
        SCOPED_TRACE(vida);
        juego().vida = vida;
        pause();
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(tint("pause_heart" + std::to_string(k)), kWhole);
        h->call("furniture", "ContinuarDesdePause");
    }
}

// ---- buying a heart and moves --------------------------------------------------------------

struct Offer {
    // Controller method called by name when the button refuses the press.
    const char* name;
    const char* button;
    // State before the purchase; the next line holds the same three values expected after it.
    int vida, coins, moves;
    int vida_after, coins_after, moves_after;
    bool too_few;  // "MonedasInsuficientes" plays
};

// Runs the pause fixture once for each row of the offers table.
class OfferTest : public PauseTest, public ::testing::WithParamInterface<Offer> {};

TEST_P(OfferTest, AnOfferChargesItsPriceOrShakesTheCoins) {
    const Offer& o = GetParam();
    play("4", o.coins);
    juego().vida = o.vida;
    juego().movimientos = o.moves;
    pause();
    // Counted after pausing, so that writes made while loading or opening the menu are not taken
    // for writes of the purchase.
    std::size_t writes = h->store().written.size();
    // The harness presses like a tap: not at all while the button is greyed out.
    if (!h->press(std::string("furniture/") + o.button)) h->call("furniture", o.name);

    EXPECT_EQ(juego().vida, o.vida_after);
    EXPECT_EQ(juego().numeroMonedasInt, o.coins_after);
    EXPECT_EQ(juego().movimientos, o.moves_after);
    EXPECT_EQ(text("pause_coins"), std::to_string(o.coins_after));
    EXPECT_EQ(text("pause_moves"), std::to_string(o.moves_after));
    EXPECT_EQ(coin_triggers(), o.too_few ? Strings{"MonedasInsuficientes"} : Strings{});
    // Payment is derived from the coins: a row whose coins stay the same must leave the store
    // untouched, even when it shakes the counter.
    bool paid = o.coins_after != o.coins;
    EXPECT_EQ(h->store().written.size() > writes, paid) << "nothing stored unless paid";
    EXPECT_EQ(h->store().get_int("Monedas"), o.coins_after);
    if (paid) {
        EXPECT_EQ(text("coins_text"), std::to_string(o.coins_after));
        // The test set movimientos directly, so the label outside the menu is compared only after
        // a purchase that changes the moves.
        if (o.moves_after != o.moves) {
            EXPECT_EQ(text("moves_text"), std::to_string(o.moves_after));
        }
    }
    EXPECT_TRUE(stopped()) << "a purchase keeps the menu where it is";
}

// Both offers cost 25 coins, so 25 buys and 24 does not. Moves come in tens: 3 becomes 13, and -1
// becomes 9 while 999 coins drop to 974. With no hearts and 24 coins the counter still shakes, but
// with 100 coins nothing happens, so the shortage is reported even where no heart could be sold.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfferTest,
    ::testing::Values(
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 2, 30, 20, 3, 5, 20, false},
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 4, 25, 20, 5, 0, 20, false},
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 4, 24, 20, 4, 24, 20, true},
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 5, 100, 20, 5, 100, 20, false},
        // The quarter second between the last heart lost and the defeat: nothing is sold.
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 0, 100, 20, 0, 100, 20, false},
        Offer{"Comprar1CorazonDesdePause", "pause_buy_heart", 0, 24, 20, 0, 24, 20, true},
        Offer{"ComprarMovimientosDesdePause", "pause_buy_moves", 2, 25, 3, 2, 0, 13, false},
        Offer{"ComprarMovimientosDesdePause", "pause_buy_moves", 2, 24, 3, 2, 24, 3, true},
        Offer{"ComprarMovimientosDesdePause", "pause_buy_moves", 2, 999, -1, 2, 974, 9, false}),
    [](const auto& info) {
        const Offer& o = info.param;
        // Drops the leading "pause_", giving for example buy_heart_2Hearts_30Coins. Test names
        // must be unique and may hold only letters, digits and underscores, so a row with negative
        // hearts or coins would need another scheme.
        return std::string(o.button).substr(6) + "_" + std::to_string(o.vida) + "Hearts_" +
               std::to_string(o.coins) + "Coins";
    });

TEST_F(PauseTest, ABoughtHeartLightsItsPauseHeartAndPopsItsTopIconWhilePaused) {
    play("4", 30);
    juego().vida = 2;
    pause();
    // The icon has to be hidden first, or its showing after the purchase would prove nothing.
    ASSERT_FALSE(h->shown("furniture/heart3"));
    ASSERT_TRUE(h->press("furniture/pause_buy_heart"));
    EXPECT_EQ(tint("pause_heart3"), kWhole);
    EXPECT_EQ(tint("pause_heart4"), kBlack);
    EXPECT_TRUE(h->shown("furniture/heart3"));
    // The whole trigger list is compared, so the pop must be fired exactly once.
    EXPECT_EQ(h->triggers("furniture/heart3"), Strings{"GanarCorazon"});
    EXPECT_EQ(text("coins_text"), "5");
    EXPECT_EQ(h->store().get_int("Monedas"), 5);
    // The pop plays on the wall clock: it grows and settles although time stands still.
    h->frames(6);
    EXPECT_GT(h->object("furniture/heart3").local_scale().x, 1.1f);
    h->wait(0.5f);
    EXPECT_EQ(h->object("furniture/heart3").local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_TRUE(stopped());
}

TEST_F(PauseTest, TheHeartOfferIsGreyedOutWhileNoHeartCanBeBought) {
    play("4", 100);
    // One and four are the ends of the range that can buy a heart; five is full and zero is
    // already lost. With 100 coins stored, the price is never the reason for a grey button.
    for (int vida : {1, 4, 5, 0}) {
        SCOPED_TRACE(vida);
        juego().vida = vida;
        pause();
        EXPECT_EQ(offered("pause_buy_heart"), vida >= 1 && vida <= 4);
        // The menu is closed each time so that the next pause works out the button state again for
        // the new count.
        h->call("furniture", "ContinuarDesdePause");
    }
    juego().vida = 4;
    pause();
    // Going from four hearts to five must grey the button at once, without the menu being
    // reopened.
    ASSERT_TRUE(h->press("furniture/pause_buy_heart"));
    EXPECT_FALSE(offered("pause_buy_heart")) << "five hearts: no more on sale";
}

TEST_F(PauseTest, TooFewCoinsShakesThePauseCounterWhileTimeStandsStill) {
    play("4", 3);
    pause();
    eng::Object& counter = h->object("furniture/pause_coins");
    // Kept before the press, because the shake has to bring the counter back to exactly this
    // position.
    eng::Vec3 rest = counter.local_position();
    ASSERT_TRUE(h->press("furniture/pause_buy_moves"));
    // Two samples three frames apart tell a running shake from a counter that was moved once and
    // left there.
    h->frames(4);
    eng::Vec3 a = counter.local_position();
    h->frames(3);
    eng::Vec3 b = counter.local_position();
    EXPECT_NE(a, b) << "the shake moves from frame to frame";
    EXPECT_NE(h->get<eng::Text>("furniture/pause_coins").color, (eng::Color{1, 1, 1, 1}));
    h->wait(0.5f);
    EXPECT_EQ(counter.local_position(), rest);
    EXPECT_TRUE(stopped());
}

// ---- the level skip ------------------------------------------------------------------------

struct Skip {
    const char* name;
    const char* level;
    int last_passed;  // -1: never stored
    int coins;
    // At most one of the two is true; both are false when the level is not the next one to pass.
    bool skipped, too_few;
};

class SkipTest : public PauseTest, public ::testing::WithParamInterface<Skip> {};

TEST_P(SkipTest, OnlyTheNextLevelToPassIsSkippedForItsPrice) {
    const Skip& s = GetParam();
    play(s.level, s.coins);
    // Stored after the level has started but before the pause, so the offer has to be judged from
    // the store as it is when the menu opens or later. A negative value leaves the key absent.
    if (s.last_passed >= 0) h->store().set_int("UltimoNivelSuperado", s.last_passed);
    std::string stars = std::string("Nivel_") + s.level + "_Estrellas";
    // Arbitrary star counts that a skip must leave alone.
    h->store().set_int(stars, 2);
    h->store().set_int("EstrellasTotales", 7);
    pause();
    // The button depends only on whether this is the next level. Being short of coins leaves it
    // active, so that pressing it can shake the counter.
    EXPECT_EQ(offered("pause_skip"), s.skipped || s.too_few) << "greyed out when not the next";
    // Called by name even where the button is grey, so the method's own check is tested too.
    h->call("furniture", "ComprarSiguienteNivelDesdePause");
    // Read before the next frame and only without a skip, since a skip replaces the scene that
    // holds the counter.
    if (!s.skipped) {
        EXPECT_EQ(coin_triggers(), s.too_few ? Strings{"MonedasInsuficientes"} : Strings{});
    }
    // The scene change takes effect on the next frame.
    h->frames(1);

    EXPECT_EQ(h->rt().scene_name(), s.skipped ? "MapaNiveles" : s.level);
    EXPECT_EQ(h->store().get_int("Monedas"), s.skipped ? s.coins - 400 : s.coins);
    int passed = s.last_passed < 0 ? 0 : s.last_passed;
    EXPECT_EQ(h->store().get_int("UltimoNivelSuperado"), s.skipped ? std::stoi(s.level) : passed);
    // A refused skip must not create the key: reading it would give zero either way, so its
    // presence is checked separately.
    EXPECT_EQ(h->store().has("UltimoNivelSuperado"), s.skipped || s.last_passed >= 0);
    EXPECT_EQ(h->store().get_int(stars), 2) << "a skip earns no stars";
    EXPECT_EQ(h->store().get_int("EstrellasTotales"), 7);
    EXPECT_EQ(h->rt().time_scale(), 0.0f) << "the map is entered with time stopped";
}

// The next level is the last passed plus one, and a key never stored counts as zero, so a fresh
// game can skip level 1 but not level 2. The price is 400: 1000 coins leave 600, and 399 only
// shake the counter. A passed level with 10 coins does not shake, so the level is checked before
// the coins.
INSTANTIATE_TEST_SUITE_P(Levels, SkipTest,
                         ::testing::Values(Skip{"NextLevel400", "5", 4, 400, true, false},
                                           Skip{"NextLevel1000", "5", 4, 1000, true, false},
                                           Skip{"NextLevel399", "5", 4, 399, false, true},
                                           Skip{"PassedLevel", "3", 4, 1000, false, false},
                                           Skip{"PassedLevelFewCoins", "3", 4, 10, false, false},
                                           Skip{"TooFarAhead", "7", 4, 1000, false, false},
                                           Skip{"FreshLevel1", "1", -1, 400, true, false},
                                           Skip{"FreshLevel2", "2", -1, 400, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rewarded videos -----------------------------------------------------------------------

// Through the real service: each button waits for its video, asks for its kind, and the video
// played to its end pays into the counters while time stays stopped.
TEST_F(PauseTest, EachVideoButtonAsksForItsKindAndItsVideoPays) {
    play("4", 10, 1);
    pause();
    struct Case {
        const char* button;
        int kind;
        bool in_shop;
        // What the video adds, not the resulting totals.
        int coins, keys;
    };
    // Running totals across all four videos: coins go 10, 40, 40, 70, 70 and keys 1, 1, 2, 2, 3.
    int coins = 10, keys = 1;
    for (Case c :
         {Case{"pause_video_coins", 2, false, 30, 0}, Case{"pause_video_key", 3, false, 0, 1},
          Case{"shop_video_coins", 5, true, 30, 0}, Case{"shop_video_key", 6, true, 0, 1}}) {
        SCOPED_TRACE(c.button);
        // Opening the shop hides the pause panel, so the pause cases come first and the shop is
        // opened only once, for the first shop case.
        if (c.in_shop && !h->shown("furniture/panel_shop")) {
            ASSERT_TRUE(h->press("furniture/pause_shop"));
        }
        h->wait(1.0f);  // the next video loads on the frame's own time, even with time stopped
        ASSERT_TRUE(h->press(std::string("furniture/") + c.button));
        ASSERT_NE(game::PublicidadVideo::sharedInstance.get(), nullptr);
        // Checked before the video ends, so it is the request that is verified and not yet the
        // reward.
        EXPECT_EQ(game::PublicidadVideo::sharedInstance->tipoRecompensa, c.kind);
        // Long enough for the video to play to its end and pay.
        h->wait(6.0f);
        coins += c.coins;
        keys += c.keys;
        EXPECT_EQ(juego().numeroMonedasInt, coins);
        EXPECT_EQ(juego().numeroLlavesInt, keys);
        EXPECT_TRUE(stopped());
    }
}

struct Reward {
    const char* op;
    int coins, keys;
    Strings updated;  // labels that show the new value
};

class RewardTest : public PauseTest, public ::testing::WithParamInterface<Reward> {};

// Called by name, as the rewarded-video service calls them.
TEST_P(RewardTest, ARewardPaysStoresShowsAndHoldsTimeStill) {
    const Reward& r = GetParam();
    play("4", 10, 1);
    // Rewards arrive whatever is shown: here during play, so time must be stopped by them.
    ASSERT_EQ(h->rt().time_scale(), 1.0f);
    h->call("furniture", r.op);
    EXPECT_EQ(h->rt().time_scale(), 0.0f);
    EXPECT_EQ(juego().numeroMonedasInt, 10 + r.coins);
    EXPECT_EQ(juego().numeroLlavesInt, 1 + r.keys);
    EXPECT_EQ(h->store().get_int("Monedas"), 10 + r.coins);
    EXPECT_EQ(h->store().get_int("Llaves"), 1 + r.keys);
    for (const auto& label : r.updated) {
        // Each reward pays either coins or keys, and the labels follow the one that changed: 10 +
        // 30 shows 40, 1 + 1 shows 2.
        EXPECT_EQ(text(label), std::to_string(r.coins ? 10 + r.coins : 1 + r.keys)) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardTest,
    ::testing::Values(
        Reward{"VideoVistoMonedasDesdePause", 30, 0, {"coins_text", "pause_coins"}},
        Reward{"VideoVisto1LlaveDesdePause", 0, 1, {"keys_text", "pause_keys"}},
        Reward{"VideoVistoMonedasDesdeTienda", 30, 0, {"coins_text", "shop_coins"}},
        Reward{"VideoVisto1LlaveDesdeTienda", 0, 1, {"keys_text", "pause_keys", "shop_keys"}}),
    [](const auto& info) { return std::string(info.param.op); });

// ---- the level shop ------------------------------------------------------------------------

TEST_F(PauseTest, TheShopOpensFromThePauseMenuAndClosesIntoPlay) {
    play("4", 42, 3);
    pause();
    ASSERT_TRUE(h->press("furniture/pause_shop"));
    EXPECT_FALSE(h->shown("furniture/panel_pause"));
    EXPECT_TRUE(h->shown("furniture/panel_shop"));
    EXPECT_TRUE(stopped());
    EXPECT_EQ(text("shop_coins"), "42");
    EXPECT_EQ(text("shop_keys"), "3");
    h->frames(6);
    EXPECT_LT(h->object("furniture/panel_shop").local_scale().x, 0.99f) << "it pops in too";

    // Closing the shop does not lead back to the pause menu, so time and the ball must both be
    // running again after this one press.
    ASSERT_TRUE(h->press("furniture/panel_shop_main"));
    EXPECT_FALSE(h->shown("furniture/panel_shop"));
    EXPECT_FALSE(h->shown("furniture/panel_pause")) << "straight back to play";
    EXPECT_EQ(h->rt().time_scale(), 1.0f);
    EXPECT_TRUE(bola().partidaEnMarcha);
}

// ---- sound ---------------------------------------------------------------------------------

TEST_F(PauseTest, SoundButtonsStoreTheSettingAndShowTheCurrentOneHalfTransparent) {
    play("4");
    pause();
    ASSERT_EQ(tint("sound_on"), kHalf) << "sound starts on";
    ASSERT_TRUE(h->press("furniture/sound_off"));
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails here. The check for sound on further down does the same with 0.
    EXPECT_EQ(h->store().get_int("AudioActivo", 1), 0);
    EXPECT_EQ(tint("sound_on"), kWhole);
    EXPECT_EQ(tint("sound_off"), kHalf);
    bool music = false;
    // Looks at every audio source in the scene, so a single one still playing fails the test.
    for (eng::AudioSource* s : h->rt().find_components<eng::AudioSource>())
        music = music || s->is_playing();
    EXPECT_FALSE(music) << "the music stops";

    // The next level starts with sound off and the same tints.
    ASSERT_TRUE(h->press("furniture/pause_retry"));
    h->frames(2);
    EXPECT_EQ(tint("sound_on"), kWhole);
    EXPECT_EQ(tint("sound_off"), kHalf);
    pause();
    ASSERT_TRUE(h->press("furniture/sound_on"));
    EXPECT_EQ(h->store().get_int("AudioActivo", 0), 1);
    EXPECT_EQ(tint("sound_on"), kHalf);
    EXPECT_EQ(tint("sound_off"), kWhole);
}

// ---- restart and map -----------------------------------------------------------------------

TEST_F(PauseTest, RestartReloadsTheLevelAndMapLeavesTimeStopped) {
    play("4", 5);
    // A key and a coin are picked up before the restart. Both must survive it: coins go from 5 to
    // 6 and keys from 0 to 1.
    h->call("furniture", "LlaveCogida");
    h->call("furniture", "MonedaCogida");
    pause();
    ASSERT_TRUE(h->press("furniture/pause_retry"));
    h->frames(1);
    EXPECT_EQ(h->rt().scene_name(), "4");
    EXPECT_EQ(h->rt().time_scale(), 1.0f) << "the reloaded ball starts time again";
    EXPECT_TRUE(h->shown("furniture/countdown_panel"));
    EXPECT_FALSE(h->shown("furniture/panel_pause"));
    EXPECT_EQ(juego().numeroMonedasInt, 6) << "coins gained stay";
    EXPECT_EQ(juego().numeroLlavesInt, 1);
    EXPECT_FALSE(h->store().has("LlavesCogidasNivel4")) << "the key is not marked as taken";

    // The reloaded level counts down again, and this must finish before the menu is opened for the
    // map button.
    h->wait(5.05f);
    pause();
    ASSERT_TRUE(h->press("furniture/pause_map"));
    h->frames(1);
    EXPECT_EQ(h->rt().scene_name(), "MapaNiveles");
    EXPECT_EQ(h->rt().time_scale(), 0.0f);
}

TEST_F(PauseTest, EveryPauseAndShopButtonIsBound) {
    play("4");
    eng::Object* panels[] = {&h->object("furniture/panel_pause"),
                             &h->object("furniture/panel_shop")};
    // Walks up from the object through its parents, so buttons nested at any depth in a panel are
    // found and those elsewhere in the scene are left out.
    auto on_a_panel = [&](const eng::Object& o) {
        for (const eng::Object* p = &o; p; p = p->parent())
            if (p == panels[0] || p == panels[1]) return true;
        return false;
    };
    int buttons = 0;
    for (eng::Button* b : h->rt().find_components<eng::Button>())
        if (on_a_panel(b->object())) {
            SCOPED_TRACE(b->object().path());
            ++buttons;
            ASSERT_NE(b->target.get(), nullptr);
            EXPECT_NE(b->target.get()->get<ControladorJuego>(), nullptr);
            // The binding is stored as a type and a method joined by a dot, and only the part
            // after the dot is looked up. Without a dot, find() gives npos, adding one wraps to
            // zero, and the whole string is used.
            EXPECT_NE(juego().class_info().op(b->method.substr(b->method.find('.') + 1)), nullptr);
            EXPECT_FALSE(b->key.empty()) << "every button has a key too";
        }
    // The exact count keeps the loop from passing when it finds no buttons, and has to be changed
    // whenever a button is added to or removed from either panel.
    EXPECT_EQ(buttons, 14) << "eleven on the pause menu, three in the shop";
}

}  // namespace
