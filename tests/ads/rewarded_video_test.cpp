// The rewarded-video service and the ads start-up played headless against the simulated SDK: on
// real levels for what the end panels pay, on a scene holding only the ads for the long retry
// runs. Waits are whole frames of unscaled time, as the game runs them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/simulated_ads.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/ads/publicidad_video.hpp"
#include "game/level/controlador_juego.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

using game::AdsController;
using game::ControladorJuego;
using game::PublicidadVideo;
using scenario::Harness;
using Strings = std::vector<std::string>;

// A scene with nothing but the ads, as the world map will carry them.
constexpr const char* kAdsOnly = R"({"objects": [{"template": "ads", "id": "ads"}]})";

// gtest builds a new fixture, and so a new Harness, for each test. What outlives a test is static:
// the start-up flag, which SetUp clears, and the sharedInstance references the accessors read. A
// scene has to be loaded before servicio() or juego() is called.
class RewardedVideoTest : public ::testing::Test {
  protected:
    // The flag lasts a whole run; every test is a run of its own.
    void SetUp() override { AdsController::_isInitialized = false; }

    PublicidadVideo& servicio() { return *PublicidadVideo::sharedInstance.get(); }
    ControladorJuego& juego() { return *ControladorJuego::sharedInstance.get(); }
    // Returned by reference so a test can change the settings in place. Those that concern the
    // start-up or the first load have to be set before the scene is loaded, because loading makes
    // both requests.
    eng::SimulatedAdsSettings& sdk() { return h.ads().settings(); }

    // Level 1 with its countdown played out and, unless loads fail, a video loaded.
    void level() {
        ASSERT_TRUE(h.load("1"));
        // Just over five seconds, enough for the countdown and, at the default load time, for the
        // first video to come back.
        h.wait(5.05f);
        // fail_loads is the number of loads to fail, or -1 for all of them, so with anything but
        // zero no video can be expected yet.
        if (sdk().fail_loads == 0) {
            ASSERT_NE(servicio()._rewardedAd, nullptr);
        }
    }
    // Level 1 lost, and its video button pressed.
    void defeat_video() {
        level();
        h.call("furniture", "FinalPartidaDerrota");
        ASSERT_TRUE(h.press("furniture/defeat_video"));
    }
    // Log lines from `from` on.
    Strings lines(std::size_t from = 0) {
        Strings out;
        // The texts alone are kept; a test that cares about the level uses logged() or reads the
        // entry itself.
        const auto& all = h.rt().log().entries();
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].text);
        return out;
    }
    // Taken just before an action, so that lines() from this mark holds only what was logged
    // afterwards.
    std::size_t mark() { return h.rt().log().entries().size(); }
    // Whole lines are compared, so a longer line that merely contains the text does not count.
    int count(const std::string& text, std::size_t from = 0) {
        Strings l = lines(from);
        return int(std::count(l.begin(), l.end(), text));
    }
    bool logged(eng::LogLevel level, const std::string& text) {
        for (const auto& e : h.rt().log().entries())
            if (e.level == level && e.text == text) return true;
        return false;
    }
    // A video watched to its end, and a little more.
    void watch() { h.wait(sdk().video_seconds + 0.05f); }
    // Frames until the video on screen has ended, not one more.
    void watch_to_end() {
        // Going frame by frame stops before the loads started at the video's end have had time to
        // come back, which the test of those two loads relies on. The guard of 100000 frames makes
        // a video that never closes end in a failed check instead of a hang.
        for (int guard = 0; h.ads().showing() && guard < 100000; ++guard) h.frames(1);
    }

    Harness h;
};

// ---- loading and the retry back-off -------------------------------------------------------

// Scaled times at which loads were asked for, over `seconds` of play in coarse frames.
std::vector<double> load_times(Harness& h, double seconds, float dt = 0.1f) {
    // Frames of 0.1 s make long back-offs quick to play, but a time is then exact only to about
    // one frame, which is why the tests allow 0.11.
    std::vector<double> out;
    // Starting from the present count leaves out loads asked for before the call; a caller that
    // needs the first one has to add its time itself.
    int seen = h.ads().loads_requested();
    for (double t = 0; t < seconds; t += dt) {
        h.rt().frame(dt);
        // Runs once per load, so two loads asked for in one frame give two entries with the same
        // time.
        for (; seen < h.ads().loads_requested(); ++seen) out.push_back(h.rt().time());
    }
    return out;
}

// The wait depends on the number of failures so far: 1 to 9 wait 8 s, 10 to 30 wait 30 s, and from
// 31 on 60 s. Playing 9 * 8 + 21 * 30 + 3 * 60 = 882 s, and one more as slack, covers 33 retries,
// which with the start-up load makes 34 loads.
TEST_F(RewardedVideoTest, FailedLoadsWaitEightThenThirtyThenSixtySeconds) {
    sdk().fail_loads = -1;
    // With no load time, the gap between two requests is the back-off alone.
    sdk().load_seconds = 0.0f;
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    std::vector<double> at = {h.rt().time()};
    for (double t : load_times(h, 9 * 8 + 21 * 30 + 3 * 60 + 1)) at.push_back(t);
    ASSERT_EQ(at.size(), 34u);
    for (std::size_t n = 1; n <= 33; ++n) {
        float expected = n <= 9 ? 8.0f : n <= 30 ? 30.0f : 60.0f;
        EXPECT_NEAR(at[n] - at[n - 1], expected, 0.11) << "after failure " << n;
    }
    // The last load asked for has failed too, within the extra second.
    EXPECT_EQ(servicio().recargadoPorError, 34);
    EXPECT_TRUE(logged(eng::LogLevel::Error,
                       "Rewarded ad failed to load an ad with error : Network error: the "
                       "simulated ad server did not answer."));
}

// Twelve failures cost 9 * 8 + 3 * 30 = 162 s of waiting before the thirteenth load succeeds. The
// count stays at 12, so the next failure is number 13 and waits 30 s; a count cleared by the
// success would give 8 s.
TEST_F(RewardedVideoTest, ASuccessDoesNotShortenTheNextWait) {
    sdk().fail_loads = 12;  // the first load and eleven retries
    sdk().load_seconds = 0.0f;
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    load_times(h, 9 * 8 + 3 * 30 + 1);
    ASSERT_EQ(h.ads().loads_requested(), 13);
    ASSERT_NE(servicio()._rewardedAd, nullptr) << "the thirteenth load brings an ad";
    EXPECT_EQ(servicio().recargadoPorError, 12) << "a success resets nothing";

    sdk().fail_loads = -1;
    double asked = h.rt().time();
    servicio().LoadAd();
    // LoadAd has already made its own request, so the one seen during these 31 s is the retry.
    std::vector<double> at = load_times(h, 31);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0] - asked, 30.0, 0.11) << "the thirteenth failure waits 30 s";
}

// A load that brings neither an ad nor an error is treated like a failed one: it adds to
// recargadoPorError and is retried after the 8 s of a first failure.
TEST_F(RewardedVideoTest, EmptyLoadResultIsAnErrorAndRetried) {
    sdk().no_fill = true;
    sdk().load_seconds = 0.0f;
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    // Long enough for the first retry and its empty answer, but not for a second retry, due at
    // about 16 s.
    std::vector<double> at = load_times(h, 8.5);
    EXPECT_TRUE(logged(eng::LogLevel::Error,
                       "Unexpected error: Rewarded load event fired with null ad and null error."));
    ASSERT_EQ(at.size(), 1u) << "the retry after 8 s";
    EXPECT_NEAR(at[0], 8.0, 0.11);
    EXPECT_EQ(servicio().recargadoPorError, 2) << "the retry came back empty too";
}

// Two clocks are at work: a load's answer comes in unscaled time, while the wait before a retry
// runs in scaled time. At time scale 0 the first failure is therefore counted, but its retry does
// not come due.
TEST_F(RewardedVideoTest, RetriesWaitWhileTimeStandsStill) {
    sdk().fail_loads = 1;
    h.rt().set_time_scale(0.0f);
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    EXPECT_EQ(h.ads().loads_requested(), 1) << "the start-up load is made at once";
    h.wait(120.0f);
    EXPECT_EQ(h.ads().loads_requested(), 1);
    EXPECT_EQ(servicio().recargadoPorError, 1);
    h.rt().set_time_scale(1.0f);
    // The full 8 s are still to run, as the 120 s of stopped time count for nothing.
    h.wait(8.05f);
    EXPECT_EQ(h.ads().loads_requested(), 2);
    h.wait(0.6f);
    EXPECT_NE(servicio()._rewardedAd, nullptr);
}

TEST_F(RewardedVideoTest, LoadedAdLogsItsResponse) {
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    // No frame has run yet: the SDK options, the initialisation and the first load all belong to
    // the loading of the scene.
    EXPECT_TRUE(h.ads().raises_events_on_main_thread());
    EXPECT_TRUE(h.ads().pauses_while_showing());
    EXPECT_EQ(lines(), (Strings{"Initializing the mobile ads SDK.", "Loading rewarded ad."}));
    h.wait(0.55f);
    Strings l = lines();
    ASSERT_EQ(l.size(), 5u);
    // rfind starting at position 0 can match only at the start, so this tests a prefix and leaves
    // open what follows it.
    EXPECT_EQ(l[4].rfind("Rewarded ad loaded with response : {ResponseId: sim-", 0), 0u) << l[4];
}

// ---- showing and paying ---------------------------------------------------------------------

TEST_F(RewardedVideoTest, KindZeroPaysNothingButStartsALoad) {
    level();
    std::int32_t moves = juego().movimientos, coins = juego().numeroMonedasInt;
    int loads = h.ads().loads_requested();
    std::size_t from = mark();
    // Called directly, not through an entry method, so tipoRecompensa is still at its starting
    // value of 0. The SDK grants its reward all the same, and the service finds nothing to pay.
    servicio().ShowAd();
    watch();
    EXPECT_EQ(count("Rewarded ad granted a reward: 10 coins", from), 1);
    EXPECT_EQ(juego().movimientos, moves);
    EXPECT_EQ(juego().numeroMonedasInt, coins);
    EXPECT_TRUE(h.log_errors().empty());
    EXPECT_GT(h.ads().loads_requested(), loads);
}

// The reward comes first: its load destroys the ad just shown and asks for a new one. The close
// follows, finds no ad held and asks again, so two loads are under way at once.
TEST_F(RewardedVideoTest, RewardAndCloseEachStartALoadDroppingTheAdHeldThen) {
    level();
    servicio().ShowAd();
    // Lets the opening events reach the log before the mark is taken, so they stay out of the
    // lines compared.
    h.frames(1);
    std::size_t from = mark();
    watch_to_end();
    EXPECT_EQ(lines(from),
              (Strings{"Rewarded ad granted a reward: 10 coins", "Destroying rewarded ad.",
                       "Loading rewarded ad.", "Rewarded ad full screen content closed.",
                       "Loading rewarded ad."}))
        << "the second load finds no ad held: the first has not come back yet";
    from = mark();
    // Both loads come back in this time, which gives the two lines expected.
    h.wait(sdk().load_seconds + 0.05f);
    EXPECT_EQ(count("Destroying rewarded ad.", from), 0) << "a loaded ad replaces the held one";
    EXPECT_EQ(lines(from).size(), 2u);
    EXPECT_NE(servicio()._rewardedAd, nullptr);
}

TEST_F(RewardedVideoTest, ShowingLogsTheAdsEvents) {
    level();
    std::size_t from = mark();
    servicio().ShowAd();
    // One frame after a show or a click is enough for its events to be in the log.
    h.frames(1);
    EXPECT_EQ(lines(from),
              (Strings{"Showing rewarded ad.", "Rewarded ad full screen content opened.",
                       "Rewarded ad recorded an impression.", "Rewarded ad paid 12500 USD."}));
    from = mark();
    // Compared twice: the subtitle has to change on the click and be back to this text when the
    // next video opens.
    std::string before = h.text("SimulatedAd/Video/Subtitle");
    ASSERT_TRUE(h.press("SimulatedAd/Video"));
    h.frames(1);
    EXPECT_EQ(lines(from), (Strings{"Rewarded ad was clicked."}));
    EXPECT_NE(h.text("SimulatedAd/Video/Subtitle"), before) << "a click shows an answer";
    watch_to_end();
    servicio().tipoRecompensa = 0;
    // The next ad needs its load time; without this wait the second show would find none ready.
    h.wait(sdk().load_seconds + 0.05f);
    servicio().ShowAd();
    EXPECT_EQ(h.text("SimulatedAd/Video/Subtitle"), before) << "the next video starts afresh";
}

// The kind is 4, the final prize, when the video starts and is overwritten with 1, the revival,
// while it plays. It is read only when the reward is granted, so the revival is paid and the 25
// moves left at the defeat become 35.
TEST_F(RewardedVideoTest, TheKindAtRewardTimeCounts) {
    level();
    h.call("furniture", "FinalPartidaDerrota");
    servicio().VerVideoPremioFinalVictoria();
    h.frames(1);
    // A second request while the first video plays: no video for it, but its kind stands.
    h.call("furniture", "RevivirDesdePanelDerrota");
    EXPECT_EQ(servicio().tipoRecompensa, 1);
    watch();
    EXPECT_FALSE(h.shown("furniture/panel_defeat")) << "the revival is paid";
    EXPECT_EQ(juego().movimientos, 35);
    EXPECT_TRUE(h.shown("furniture/victory_video")) << "the final prize is not";
}

// With every load failing, the defeat panel opens without an ad. The greyed button stops the
// press; the direct call goes round the button and so reaches the service's own check.
TEST_F(RewardedVideoTest, NotReadyLogsAndPaysNothing) {
    sdk().fail_loads = -1;
    level();
    h.call("furniture", "FinalPartidaDerrota");
    EXPECT_FALSE(h.press("furniture/defeat_video")) << "the button refuses, greyed";
    std::size_t from = mark();
    h.call("furniture", "VerVideoContinuarDesdeDerrota");
    EXPECT_EQ(lines(from), (Strings{"Rewarded ad is not ready yet."}));
    EXPECT_EQ(h.rt().log().entries().back().level, eng::LogLevel::Error);
    // The defeat has stopped time, and the retry back-off with it, so a load counted during this
    // wait could come only from the refused show.
    int loads = h.ads().loads_requested();
    watch();
    EXPECT_EQ(h.ads().loads_requested(), loads) << "no load is started";
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(juego().movimientos, 25);
}

// Failing to open is handled apart from failing to load: the ad is dropped and the next load asked
// for at once, and recargadoPorError stays as it was.
TEST_F(RewardedVideoTest, FailingToOpenReloadsAtOnceAndPaysNothing) {
    sdk().fail_open = true;
    defeat_video();
    std::size_t from = mark();
    h.frames(1);
    EXPECT_EQ(lines(from), (Strings{"Rewarded ad failed to open full screen content with error : "
                                    "The simulated ad failed to open.",
                                    "Destroying rewarded ad.", "Loading rewarded ad."}));
    EXPECT_EQ(servicio().recargadoPorError, 0) << "no back-off";
    watch();
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
}

// Here the close finds the shown ad still held, so the close's own load destroys it. After a full
// video the reward's load has already done that, and the lines come in another order.
TEST_F(RewardedVideoTest, ClosingEarlyPaysNothingAndReloads) {
    defeat_video();
    h.wait(2.0f);
    EXPECT_TRUE(h.shown("SimulatedAd"));
    std::size_t from = mark();
    ASSERT_TRUE(h.press("SimulatedAd/Close"));
    h.frames(1);
    EXPECT_FALSE(h.shown("SimulatedAd"));
    EXPECT_EQ(lines(from), (Strings{"Rewarded ad full screen content closed.",
                                    "Destroying rewarded ad.", "Loading rewarded ad."}));
    // Goes past the moment the video would have ended, to catch a reward paid late.
    watch();
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(juego().movimientos, 25);
    EXPECT_EQ(h.rt().time_scale(), 0.0f) << "the defeat panel's stop stays";
}

TEST_F(RewardedVideoTest, ThePlayerClosingEarlyBySettingPaysNothing) {
    // Ends the video after 1 s from inside the SDK, without a press on the close button, and has
    // to give the same result as one.
    sdk().close_after = 1.0f;
    defeat_video();
    watch();
    EXPECT_EQ(count("Rewarded ad full screen content closed."), 1);
    EXPECT_EQ(count("Rewarded ad granted a reward: 10 coins"), 0);
    EXPECT_TRUE(h.shown("furniture/panel_defeat"));
}

TEST_F(RewardedVideoTest, TheVideoScreenCountsDownAndStopsTheGameBeneath) {
    level();
    // Taking away one enemy wins level 1 and opens the victory panel.
    h.call("furniture", "RestarEnemigo");
    ASSERT_TRUE(h.press("furniture/victory_video"));
    h.frames(1);
    EXPECT_TRUE(h.shown("SimulatedAd"));
    EXPECT_EQ(h.text("SimulatedAd/Countdown"), "Reward in 5");
    EXPECT_EQ(h.rt().time_scale(), 0.0f);
    // The countdown rounds up, so the roughly 2.5 s left read as 3.
    h.wait(2.5f);
    EXPECT_EQ(h.text("SimulatedAd/Countdown"), "Reward in 3");
    watch();
    EXPECT_FALSE(h.shown("SimulatedAd"));
}

// ---- each end panel's video pays its reward ---------------------------------------------

TEST_F(RewardedVideoTest, DefeatVideoRevives) {
    defeat_video();
    // Read after the defeat, so the one life gained is the revival's own.
    std::int32_t vida = juego().vida;
    watch();
    EXPECT_FALSE(h.shown("furniture/panel_defeat"));
    EXPECT_EQ(juego().movimientos, 35);
    EXPECT_EQ(juego().vida, vida + 1);
    // The scale was already 0 when the video opened; putting that back on closing would undo the 1
    // set by the revival.
    EXPECT_EQ(h.rt().time_scale(), 1.0f) << "the revival's time scale, not the video's";
}

TEST_F(RewardedVideoTest, VictoryVideoPaysTheFinalPrizeAndKeepsTimeStopped) {
    level();
    h.call("furniture", "RestarEnemigo");
    ASSERT_TRUE(h.shown("furniture/panel_victory"));
    ASSERT_TRUE(h.press("furniture/victory_video"));
    watch();
    // The prize goes both into the running total and into the store, and the two have to agree.
    EXPECT_EQ(juego().numeroMonedasInt, 30);
    EXPECT_EQ(h.store().get_int("Monedas"), 30);
    EXPECT_FALSE(h.shown("furniture/victory_video"));
    EXPECT_EQ(h.rt().time_scale(), 0.0f) << "the prize stops time; closing the video keeps it";
}

TEST_F(RewardedVideoTest, ChestVideoPaysTheDrawAgain) {
    level();
    // With one chest collected, the win offers the chests, and pressing one of them makes the
    // draw.
    juego().numeroCofresCogidoint = 1;
    h.call("furniture", "RestarEnemigo");
    ASSERT_TRUE(h.press("furniture/chest_a"));
    // The amount is read back instead of being assumed. The chest pays it once and the video once
    // more, so a draw of 10 would end at 20 coins.
    std::int32_t draw = juego().numeroMonedasAzarCofre;
    ASSERT_TRUE(h.press("furniture/chests_video"));
    watch();
    EXPECT_EQ(juego().numeroMonedasInt, 2 * draw);
    EXPECT_TRUE(h.shown("furniture/panel_victory"));
}

// Kind 7 is paid through ControladorMapaNiveles, which has no live instance in a level scene. The
// reward is then dropped with a warning that names the method, and the game goes on.
TEST_F(RewardedVideoTest, RewardOfAClassWithNoLiveInstanceWarns) {
    level();
    servicio().tipoRecompensa = 7;
    servicio().ShowAd();
    watch();
    EXPECT_TRUE(logged(eng::LogLevel::Warning,
                       "no live ControladorMapaNiveles: reward VideoVistoMonedasDesdeNivelMapa "
                       "not paid"));
}

TEST_F(RewardedVideoTest, EntryMethodsSetTheirKind) {
    level();
    // The order matters: the entry at index k sets kind k + 1, so VerVideoRevivirDerrota gives 1
    // and VerVideoX2DesdeAbrirCofre, at index 8, gives 9.
    const Strings entries = {"VerVideoRevivirDerrota",        "VerVideoMonedasDesdePause",
                             "VerVideo1LlaveDesdePause",      "VerVideoPremioFinalVictoria",
                             "VerVideoMonedasDesdeTienda",    "VerVideo1LlaveDesdeTienda",
                             "VerVideoMonedasDesdeNivelMapa", "VerVideo1LlaveDesdeNivelMapa",
                             "VerVideoX2DesdeAbrirCofre"};
    // Keeps videos off the screen, so the nine calls can follow one another without any of them
    // being played out.
    sdk().fail_open = true;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        h.call("furniture/ads", entries[k]);
        EXPECT_EQ(servicio().tipoRecompensa, int(k) + 1) << entries[k];
    }
}

// The not-ready line is the proof of arrival: as no load succeeds, a button wired to the service
// logs this line and nothing else.
TEST_F(RewardedVideoTest, EveryVideoButtonReachesTheService) {
    sdk().fail_loads = -1;
    level();
    for (const char* button :
         {"furniture/defeat_video", "furniture/victory_video", "furniture/chests_video"}) {
        std::size_t from = mark();
        // Calls the press of the button component itself, since no end panel has been opened here
        // for the player to press on.
        ASSERT_TRUE(h.get<eng::Button>(button).press()) << button;
        EXPECT_EQ(lines(from), (Strings{"Rewarded ad is not ready yet."})) << button;
    }
}

// The button takes its state from the service as frames run, hence the frame or wait before each
// check. The first load comes back even though the defeat has stopped time, because loads run in
// unscaled time.
TEST_F(RewardedVideoTest, VideoButtonsAreGreyedWhileNoVideoIsReady) {
    ASSERT_TRUE(h.load("1"));
    h.frames(1);
    h.call("furniture", "FinalPartidaDerrota");
    auto ready = [&] { return h.get<eng::Button>("furniture/defeat_video").interactable; };
    h.frames(1);
    EXPECT_FALSE(ready()) << "loading";
    h.wait(sdk().load_seconds);
    EXPECT_TRUE(ready());
    ASSERT_TRUE(h.press("furniture/defeat_video"));
    h.frames(1);
    EXPECT_FALSE(ready()) << "showing";
    watch_to_end();
    h.frames(1);
    EXPECT_FALSE(ready()) << "the next one loading";
    h.wait(sdk().load_seconds);
    EXPECT_TRUE(ready());
}

TEST_F(RewardedVideoTest, ServiceOfAFinishedSceneGivesWayToTheNext) {
    level();
    // Kept for comparison only: the service belongs to level 1 and is not to be dereferenced after
    // level 2 has been loaded.
    PublicidadVideo* first = &servicio();
    ASSERT_TRUE(h.load("2"));
    EXPECT_NE(PublicidadVideo::sharedInstance.get(), nullptr);
    EXPECT_NE(PublicidadVideo::sharedInstance.get(), first);
    EXPECT_EQ(servicio().recargadoPorError, 0);
}

// ---- the SDK start-up -------------------------------------------------------------------------

TEST_F(RewardedVideoTest, StartUpFailureIsRetriedOnALaterStartUp) {
    // Only the first start-up fails. Loading level 1 leaves the flag false, level 2 tries again
    // and sets it, and the third load finds it set, so three scenes make two attempts.
    sdk().fail_init = 1;
    ASSERT_TRUE(h.load("1"));
    h.frames(1);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "Mobile ads SDK initialization failed."));
    EXPECT_FALSE(AdsController::_isInitialized);
    ASSERT_TRUE(h.load("2"));
    h.frames(1);
    EXPECT_TRUE(AdsController::_isInitialized);
    EXPECT_EQ(count("Initializing the mobile ads SDK."), 2);
    ASSERT_TRUE(h.load("1"));
    h.frames(1);
    EXPECT_EQ(count("Initializing the mobile ads SDK."), 2) << "once started, never again";
}

// nullopt stands for an SDK that reports no adapter map, as opposed to an empty map. PrintTo makes
// gtest show the case by its name.
struct AdapterCase {
    const char* name;
    std::optional<eng::AdapterStatusMap> adapters;
    Strings expected;
    friend void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }
};

class AdapterLinesTest : public RewardedVideoTest,
                         public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterLinesTest, EachAdapterInTheMapsOrderThenComplete) {
    sdk().adapters = GetParam().adapters;
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    // Marked after the load, so the lines of the two requests are left out. One frame then
    // delivers the start-up result, while the first ad is still loading.
    std::size_t from = mark();
    h.frames(1);
    EXPECT_EQ(lines(from), GetParam().expected);
    EXPECT_TRUE(AdsController::_isInitialized);
}

// Zeta stands before Alpha so that a listing sorted by name would fail. The last argument turns
// each name into a test suffix, so names have to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Maps, AdapterLinesTest,
    ::testing::Values(AdapterCase{"two",
                                  eng::AdapterStatusMap{{"Zeta", "Ready"}, {"Alpha", "NotReady"}},
                                  {"Adapter Zeta is Ready", "Adapter Alpha is NotReady",
                                   "Mobile ads SDK initialization complete."}},
                      AdapterCase{
                          "none", std::nullopt, {"Mobile ads SDK initialization complete."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoTest, AdInspectorLogsThatItDidNotOpen) {
    ASSERT_TRUE(h.load_text("ads_only", kAdsOnly));
    h.call("ads", "OpenAdInspector");
    // The SDK's answer, here an error, is in the log once a frame has run.
    h.frames(1);
    EXPECT_TRUE(logged(eng::LogLevel::Error,
                       "Ad inspector failed to open with error : The simulated ads service has "
                       "no ad inspector."));
}

}  // namespace
