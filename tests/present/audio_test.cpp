// Audio sources on the silent back end.
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_backend.hpp"
#include "tests/present/support.hpp"

namespace eng::test {
namespace {

// Checks how AudioSource components start, restart, stop and change volume when the platform plays
// to the silent NullBackend. Two logs are read: the platform's recorder names the source and clip,
// while the back end's events carry voice, volume and loop. Taking either log empties it, so tests
// drain it before the step they measure. Sounds end by stepped frame time, not by real playback.
class Sound : public ::testing::Test {
  protected:
    Stage stage;
    void SetUp() override {
        stage.load(R"({"objects": [
          {"id": "fx", "components": [{"type": "AudioSource", "clip": "beep", "volume": 0.5}]},
          {"id": "loop", "components": [{"type": "AudioSource", "clip": "beep", "loop": true,
                                         "play_on_start": true}]}]})");
    }
    // The cast is to a reference, so if the platform ran another back end it would throw
    // std::bad_cast and fail the test.
    NullBackend& backend() { return dynamic_cast<NullBackend&>(stage.platform.audio()); }
    AudioSource& fx() { return stage.get<AudioSource>("@fx"); }
};

TEST_F(Sound, HeadlessPlaysOnTheSilentBackEndAndStartsLoopsOnStart) {
    EXPECT_EQ(stage.platform.audio().name(), "null");
    auto events = stage.platform.audio_recorder().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, "@loop");
    EXPECT_EQ(events[0].clip, "beep");
    EXPECT_TRUE(events[0].play);
}

TEST_F(Sound, HeadlessSynthesizesOnlyTheEffectsThatPlay) {
    EXPECT_EQ(stage.platform.clips().ready(), 0u) << "the started loop needs no samples";
    auto events = backend().take_events();
    ASSERT_EQ(events.size(), 1u) << "the silent back end still hears of the loop";
    EXPECT_TRUE(events[0].loop);
    fx().play();
    EXPECT_EQ(stage.platform.clips().ready(), 1u);
    EXPECT_TRUE(fx().is_playing());
}

TEST_F(Sound, PlayingTwiceRestartsFromTheBeginning) {
    backend().take_events();
    fx().play();
    stage.frames(6, 0.025f);  // 0.15 s of the 0.2 s clip
    fx().play();
    auto events = backend().take_events();
    // The second play is heard as a stop of the old voice followed by a new play, which makes
    // three events with the first play.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(events[1].voice, events[0].voice);
    EXPECT_EQ(events[2].kind, AudioEvent::Kind::Play);
    EXPECT_FLOAT_EQ(events[2].volume, 0.5f);
    // Now 0.3 s after the first play but 0.15 s after the second, so a 0.2 s clip still sounds
    // only if it was restarted. Four more frames bring the second to 0.25 s, past its end.
    stage.frames(6, 0.025f);
    EXPECT_TRUE(fx().is_playing()) << "the restart runs its whole length again";
    stage.frames(4, 0.025f);
    EXPECT_FALSE(fx().is_playing());
}

TEST_F(Sound, StopEndsASoundAndLoopsRunUntilStopped) {
    AudioSource& loop = stage.get<AudioSource>("@loop");
    stage.frames(60);
    EXPECT_TRUE(loop.is_playing());
    stage.platform.audio_recorder().take();
    loop.stop();
    EXPECT_FALSE(loop.is_playing());
    loop.stop();  // stopping again records nothing more
    auto events = stage.platform.audio_recorder().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].play);
}

TEST_F(Sound, AVolumeChangeReachesTheSoundPlayingAndAMissingClipIsReported) {
    fx().play();
    // The loop's own start is still in this list, so the voice is read from the last event, the
    // play just made.
    int voice = backend().take_events().back().voice;
    fx().volume = 0.25f;
    // Volume is a plain field, so assigning it tells the back end nothing; a frame must run to
    // pass it on.
    stage.frames(1);
    EXPECT_FLOAT_EQ(backend().volume(voice), 0.25f);
    fx().clip = "no_such_sound";
    fx().play();
    fx().play();
    EXPECT_TRUE(
        stage.runtime.log().contains("has no clip named 'no_such_sound'", LogLevel::Warning));
    EXPECT_EQ(backend().take_events().size(), 1u) << "only the stop of the old sound";
}

}  // namespace
}  // namespace eng::test
