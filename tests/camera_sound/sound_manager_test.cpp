// The sound setting, the background track chosen at start-up and its stop and restart.
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/session.hpp"

namespace {

// The session gives each test its own runtime and store, so a setting saved by one test is not
// seen by the next.
struct SoundManagerTest : ::testing::Test {
    game::Session session{eng::RuntimeConfig{.data_dir = SALTARIN_DATA_DIR}};
    eng::Runtime& rt = session.runtime();

    // A sound manager with its six tracks and a jump effect, created and started as a scene
    // would.
    game::SoundManager& make() {
        eng::Object& o = rt.create_object("SoundManager");
        auto& sm = o.add<game::SoundManager>();
        // The order ties array index to track number: entry 0 is track 1 and gets the clip
        // music_1.
        eng::Ref<eng::AudioSource>* tracks[] = {
            &sm.AudioSourceMusicaFondo_1, &sm.AudioSourceMusicaFondo_2,
            &sm.AudioSourceMusicaFondo_3, &sm.AudioSourceMusicaFondo_4,
            &sm.AudioSourceMusicaFondo_5, &sm.AudioSourceMusicaFondo_6};
        for (int i = 0; i < 6; ++i) {
            auto& src =
                rt.create_object("Music" + std::to_string(i + 1), &o).add<eng::AudioSource>();
            src.clip = "music_" + std::to_string(i + 1);
            src.loop = true;
            *tracks[i] = eng::ref_of(&src);
        }
        auto& jump = rt.create_object("Jump", &o).add<eng::AudioSource>();
        jump.clip = "jump";
        sm.AudioSourceSaltar = eng::ref_of(&jump);
        // The sources must be in place before this point, since starting the manager reads the
        // stored setting and may already choose and play a track.
        rt.awaken(sm);
        rt.run_pending_starts();
        return sm;
    }
    // Goes through the shared instance, so make has to run first. Tracks are numbered from 1.
    bool playing(int track) {
        return game::SoundManager::sharedInstance->MusicaFondo(track)->is_playing();
    }
    // The reference is static and would otherwise outlive this test's manager.
    void TearDown() override { game::SoundManager::sharedInstance.reset(); }
};

TEST_F(SoundManagerTest, WithNothingStoredSoundIsOnAndATrackPlays) {
    auto& sm = make();
    EXPECT_TRUE(sm.AudioActivo);
    ASSERT_GE(sm.azarNumMusFondo, 1);
    ASSERT_LE(sm.azarNumMusFondo, 6);
    EXPECT_TRUE(playing(sm.azarNumMusFondo));
}

TEST_F(SoundManagerTest, AnyNonZeroStoredValueMeansOn) {
    // Stored before make, because the setting is read while the manager starts.
    rt.store().set_int("AudioActivo", 2);
    EXPECT_TRUE(make().AudioActivo);
}

TEST_F(SoundManagerTest, StartingWithSoundOffChoosesNoTrackEvenWhenSwitchedOnLater) {
    rt.store().set_int("AudioActivo", 0);
    auto& sm = make();
    EXPECT_FALSE(sm.AudioActivo);
    // 0 means that no track was chosen. Switching sound on later saves the setting and lets
    // effects play, but does not make up for the missing choice, so all six tracks stay silent.
    EXPECT_EQ(sm.azarNumMusFondo, 0);
    sm.AudioOn();
    EXPECT_EQ(rt.store().get_int("AudioActivo"), 1);
    EXPECT_TRUE(sm.AudioActivo);
    for (int t = 1; t <= 6; ++t) EXPECT_FALSE(playing(t));
    game::SoundManager::Play(&game::SoundManager::AudioSourceSaltar);
    EXPECT_TRUE(sm.AudioSourceSaltar->is_playing()) << "effects play again";
}

TEST_F(SoundManagerTest, OffAndOnAgainRestartsTheSameTrackAndStoresTheSetting) {
    auto& sm = make();
    int track = sm.azarNumMusFondo;
    sm.AudioOff();
    // The default of 7 tells a stored 0 apart from a setting that was not written at all.
    EXPECT_EQ(rt.store().get_int("AudioActivo", 7), 0);
    EXPECT_FALSE(playing(track));
    // Play is given a pointer to a member rather than a source, so the source is looked up in the
    // current manager.
    game::SoundManager::Play(&game::SoundManager::AudioSourceSaltar);
    EXPECT_FALSE(sm.AudioSourceSaltar->is_playing()) << "no effect while sound is off";
    sm.AudioOn();
    EXPECT_EQ(sm.azarNumMusFondo, track) << "the choice is not repeated";
    EXPECT_TRUE(playing(track));
}

TEST_F(SoundManagerTest, SixTracksAreChosenWithEqualFrequency) {
    // Over many level loads with a fixed seed each track comes up about a sixth of the time:
    // a chi-square test at 5 degrees of freedom, p = 0.001 (critical value 20.5).
    rt.random().seed(1234);
    constexpr int kLoads = 6000;
    // Seven slots let the track number be the index; slot 0 would count loads that chose no track.
    std::array<int, 7> count{};
    for (int i = 0; i < kLoads; ++i) {
        auto& sm = make();
        ++count[std::size_t(sm.azarNumMusFondo)];
        // The manager goes at once and the shared reference is cleared, so each round starts as a
        // new level load would, while the random generator carries on from its seed.
        rt.destroy_now(&sm.object());
        game::SoundManager::sharedInstance.reset();
    }
    EXPECT_EQ(count[0], 0);
    double expected = kLoads / 6.0, chi2 = 0.0;
    // With 6000 loads each track is expected 1000 times. A track chosen 1050 times adds 50 * 50 /
    // 1000 = 2.5 to the sum, so only a clear imbalance reaches the limit.
    for (int t = 1; t <= 6; ++t) chi2 += (count[t] - expected) * (count[t] - expected) / expected;
    EXPECT_LT(chi2, 20.5);
}

}  // namespace
