// The stand-in back end while the sound device opens: timing before, hand-over at attach.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/deferred_backend.hpp"
#include "engine/audio/null_backend.hpp"
#include "tests/audio/silent_clip.hpp"

namespace {

using Kind = eng::AudioEvent::Kind;

using eng::test::clip_of;

// The backend gets its clips through a callback that notes each name it is asked for, so a test
// can tell when samples were requested. The two containers are declared before the backend because
// its callback uses them: they are built first and destroyed last.
class DeferredBackendTest : public ::testing::Test {
  protected:
    std::map<std::string, eng::Clip> made{{"music", clip_of(2.0)}, {"coin", clip_of(0.5)}};
    std::vector<std::string> asked;
    eng::DeferredBackend audio{[this](const std::string& name) -> const eng::Clip* {
        asked.push_back(name);
        auto it = made.find(name);
        return it == made.end() ? nullptr : &it->second;
    }};
    eng::Clip no_samples = pending();  // what a loop is played with before its samples exist
    // Not owned: it points into the backend that holds the device after attach, and is null until
    // then.
    eng::NullBackend* device = nullptr;

    static eng::Clip pending() {
        eng::Clip clip;
        clip.pending = true;
        return clip;
    }
    // The raw pointer is taken before the move, since the unique_ptr is null afterwards.
    void attach(std::unique_ptr<eng::NullBackend> owned = std::make_unique<eng::NullBackend>()) {
        device = owned.get();
        audio.attach(std::move(owned));
    }
};

// A device that reads a loop's samples when it starts, as the mixer does.
struct SampleReadingDevice : eng::NullBackend {
    // Makes attach ask the callback for a loop's samples; with the plain null backend it asks for
    // nothing.
    bool loops_need_samples() const override { return true; }
};

// The coin lasts 0.5 s: after 0.4 s it still sounds, after 0.6 s it is over. The loop has no
// samples and no end, so only stop finishes it.
TEST_F(DeferredBackendTest, KeepsTimeUntilTheDeviceComes) {
    EXPECT_EQ(audio.name(), "deferred");
    EXPECT_FALSE(audio.loops_need_samples());
    int music = audio.play(no_samples, "music", true, 0.4f);
    int coin = audio.play(made["coin"], "coin", false, 1.0f);
    ASSERT_GT(music, 0);
    ASSERT_GT(coin, music);
    audio.advance(0.4);
    EXPECT_TRUE(audio.playing(coin));
    audio.advance(0.2);
    EXPECT_FALSE(audio.playing(coin)) << "an effect runs out on the clock";
    EXPECT_TRUE(audio.playing(music));
    audio.stop(music);
    EXPECT_FALSE(audio.playing(music));
    EXPECT_TRUE(asked.empty()) << "nothing is synthesized for the stand-in";
}

// At the hand-over the loop restarts on the device with its current volume, 0.3, not the 0.4 it
// was started with. The coin is dropped although only 0.1 of its 0.5 s has passed.
TEST_F(DeferredBackendTest, AttachCarriesLoopsOverAndLetsEffectsGo) {
    int music = audio.play(no_samples, "music", true, 0.4f);
    int coin = audio.play(made["coin"], "coin", false, 1.0f);
    audio.set_volume(music, 0.3f);
    audio.advance(0.1);
    EXPECT_EQ(audio.looping_clips(), std::vector<std::string>{"music"});
    attach(std::make_unique<SampleReadingDevice>());
    EXPECT_EQ(audio.name(), "null");
    EXPECT_EQ(asked, std::vector<std::string>{"music"}) << "the loop's samples, made now";
    EXPECT_TRUE(audio.looping_clips().empty());
    auto events = device->take_events();
    ASSERT_EQ(events.size(), 1u) << "only the loop starts on the device";
    EXPECT_EQ(events[0].clip, "music");
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.3f);
    EXPECT_TRUE(audio.playing(music));
    EXPECT_FALSE(audio.playing(coin));

    // The ids handed out before keep working on the device's voices.
    audio.set_volume(music, 0.6f);
    EXPECT_FLOAT_EQ(device->volume(events[0].voice), 0.6f);
    audio.stop(music);
    // The earlier take_events emptied the list, so the Stop stands alone here.
    events = device->take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Stop);
    EXPECT_FALSE(audio.playing(music));
}

// The pending flag is what separates a clip whose samples are still to come, which gets a voice,
// from one with nothing to play, which gets -1.
TEST_F(DeferredBackendTest, ADeviceThatDoesNotReadLoopsGetsThemUnsynthesized) {
    int music = audio.play(no_samples, "music", true, 0.4f);
    EXPECT_EQ(audio.play(eng::Clip{}, "empty", false, 1.0f), -1) << "an empty clip never sounds";
    attach();
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(device->events().size(), 1u);
    EXPECT_TRUE(audio.playing(music));
}

// Once attached, a play shows up at once among the device's events, and advance moves the device's
// clock: 0.6 s outlasts the 0.5 s coin.
TEST_F(DeferredBackendTest, AfterAttachPlaysGoStraightToTheDevice) {
    attach();
    int coin = audio.play(made["coin"], "coin", false, 1.0f);
    ASSERT_GT(coin, 0);
    ASSERT_EQ(device->events().size(), 1u);
    audio.advance(0.6);
    EXPECT_FALSE(audio.playing(coin)) << "the device's clock decides";
    audio.play(made["music"], "music", true, 1.0f);
    audio.stop_all();
    // The list still holds the starts of the coin and the music, so only its last event tells what
    // stop_all did.
    EXPECT_EQ(device->take_events().back().kind, Kind::Stop);
}

}  // namespace
