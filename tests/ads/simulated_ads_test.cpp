// The simulated ads SDK's own mechanisms on a bare runtime (no game, no video screen template):
// load timing and failures, the show life cycle, the time scale around a video.
#include <gtest/gtest.h>

#include "engine/ads/simulated_ads.hpp"
#include "engine/core/runtime.hpp"

namespace {

// rt is declared before ads, which is built on it, so ads is destroyed first. The destructor takes
// ads out of the runtime before that, or rt would be left holding a pointer to a dead system.
class SimulatedAdsTest : public ::testing::Test {
  protected:
    SimulatedAdsTest() : ads(rt, settings()) {
        rt.add_system(&ads);
        rt.provide<eng::SimulatedAds>(&ads);
    }
    ~SimulatedAdsTest() override { rt.remove_system(&ads); }
    // Static, because the constructor calls it while the members are still being built.
    static eng::SimulatedAdsSettings settings() {
        eng::SimulatedAdsSettings s;
        s.load_seconds = 0.5f;
        s.video_seconds = 2.0f;
        // Names no template, so videos run without a screen and log one warning about it.
        s.screen_template = "no_such_template";
        return s;
    }
    void frames(float seconds) {
        // The 1e-4 absorbs float rounding in the sum, so 0.6 s is six frames and not seven.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) rt.frame(0.1f);
    }
    // A load; the ad (or none) once it has come back.
    std::shared_ptr<eng::RewardedAd> load(std::string* error = nullptr) {
        // The callback writes to this function's locals, so it has to run before the return: 0.6 s
        // are played against a load time of 0.5 s.
        std::shared_ptr<eng::RewardedAd> got;
        ads.load_rewarded("unit", {},
                          [&](std::shared_ptr<eng::RewardedAd> ad, const eng::AdError* e) {
                              got = std::move(ad);
                              if (e && error) *error = e->message;
                          });
        frames(0.6f);
        return got;
    }

    eng::Runtime rt;
    eng::SimulatedAds ads;
};

TEST_F(SimulatedAdsTest, LoadTakesItsTimeAndTheFirstNCanFail) {
    // Only the load made by load() fails; the direct one below brings an ad.
    ads.settings().fail_loads = 1;
    std::string error;
    EXPECT_EQ(load(&error), nullptr);
    EXPECT_FALSE(error.empty());
    bool done = false;
    ads.load_rewarded("unit", {}, [&](std::shared_ptr<eng::RewardedAd> ad, const eng::AdError* e) {
        done = true;
        EXPECT_NE(ad, nullptr);
        EXPECT_EQ(e, nullptr);
    });
    // At 0.4 s the 0.5 s load is still out; the next 0.2 s take it past its time.
    frames(0.4f);
    EXPECT_FALSE(done);
    frames(0.2f);
    EXPECT_TRUE(done);
}

// The video lasts 2 s: at 1.9 s only the opening has been seen, at 2.1 s the reward and then the
// close. The game's service depends on that order, as its reward and its close each start a load.
TEST_F(SimulatedAdsTest, VideoPaysAtItsEndThenCloses) {
    auto ad = load();
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> seen;
    ad->on_full_screen_opened = [&] { seen.push_back("opened"); };
    ad->on_full_screen_closed = [&] { seen.push_back("closed"); };
    ad->show([&](const eng::Reward& r) { seen.push_back("reward " + r.type); });
    EXPECT_FALSE(ad->can_show()) << "an ad shows once";
    frames(1.9f);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened"}));
    EXPECT_TRUE(ads.showing());
    frames(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "reward coins", "closed"}));
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(rt.log().entries().size(), 1u) << "one warning for the missing screen, no more";
}

TEST_F(SimulatedAdsTest, DestroyedWhileShowingStillCloses) {
    auto ad = load();
    bool closed = false;
    ad->on_full_screen_closed = [&] { closed = true; };
    ad->show([](const eng::Reward&) {});
    ad->destroy();
    // The test gives up its last pointer while the video is showing, so the SDK has to keep the ad
    // alive for the closed event to reach its handler.
    ad.reset();
    ads.close();
    frames(0.1f);
    EXPECT_TRUE(closed);
}

// Two ads can be loaded side by side, but only one can be on screen; the second learns of it
// through its failure handler.
TEST_F(SimulatedAdsTest, SecondShowFailsToOpen) {
    auto first = load();
    auto second = load();
    std::string error;
    second->on_full_screen_failed_to_open = [&](const eng::AdError& e) { error = e.message; };
    first->show([](const eng::Reward&) {});
    second->show([](const eng::Reward&) {});
    frames(0.1f);
    EXPECT_EQ(error, "Another ad is on screen.");
}

struct PauseCase {
    const char* name;
    // The scale in force when the video starts; after is the one expected once it has closed.
    float before;
    float set_by_reward;  // negative: the reward leaves the time scale alone
    float after;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class PauseTest : public SimulatedAdsTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, TimeStandsStillWhileShowingAndTheRewardHasTheLastWord) {
    const PauseCase& c = GetParam();
    ads.set_ios_app_pause_on_background(true);
    auto ad = load();
    rt.set_time_scale(c.before);
    ad->show([&](const eng::Reward&) {
        if (c.set_by_reward >= 0.0f) rt.set_time_scale(c.set_by_reward);
    });
    // Checked before any frame runs: the pause is in force as soon as show() returns.
    EXPECT_EQ(rt.time_scale(), 0.0f);
    // The video runs in unscaled time, so it reaches its reward and its close although the scale
    // is 0.
    frames(2.1f);
    EXPECT_EQ(rt.time_scale(), c.after);
}

// In RewardStopsTime the reward sets 0, the same value the pause has already set, and closing must
// still not bring back the 1 from before. RewardStartsTime is the reverse: the old 0 must not
// return over the new 1.
INSTANTIATE_TEST_SUITE_P(Scales, PauseTest,
                         ::testing::Values(PauseCase{"Restored", 1.0f, -1.0f, 1.0f},
                                           PauseCase{"RewardStopsTime", 1.0f, 0.0f, 0.0f},
                                           PauseCase{"RewardStartsTime", 0.0f, 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
