/*
 * Drives the null back end, which plays nothing but keeps voices, volumes and an event list
 * against a clock of its own. Time moves only when a test calls advance, so the ends of clips are
 * exact and need no waiting. Taking the events empties the list, and several tests do so first to
 * see only what the next call records.
 */
#include <gtest/gtest.h>

#include "engine/audio/null_backend.hpp"
#include "tests/audio/silent_clip.hpp"

namespace {

using Kind = eng::AudioEvent::Kind;

using eng::test::clip_of;

// A new back end is built for each test, so its clock starts at 0 and its event list is empty.
class NullBackendTest : public ::testing::Test {
  protected:
    eng::NullBackend audio;
    eng::Clip short_clip = clip_of(0.5);
    eng::Clip music = clip_of(2.0);
};

TEST_F(NullBackendTest, RecordsPlaysAndStopsInOrder) {
    int a = audio.play(short_clip, "coin", false, 0.8f);
    audio.advance(0.1);
    int b = audio.play(music, "music_1", true, 0.4f);
    audio.stop(a);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);

    auto events = audio.take_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].clip, "coin");
    EXPECT_FALSE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
    EXPECT_DOUBLE_EQ(events[0].time, 0.0);
    EXPECT_EQ(events[1].clip, "music_1");
    EXPECT_TRUE(events[1].loop);
    EXPECT_DOUBLE_EQ(events[1].time, 0.1);
    EXPECT_EQ(events[2].kind, Kind::Stop);
    EXPECT_EQ(events[2].voice, a);
    EXPECT_TRUE(audio.take_events().empty()) << "a dump shows only what came since the last";

    // The play event was taken earlier, yet the stop event still carries the clip's name, so the
    // voice itself has to remember it.
    audio.stop(b);
    events = audio.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "music_1");
}

TEST_F(NullBackendTest, VoicesRunOutOnTheClockUnlessLooping) {
    int once = audio.play(short_clip, "jump", false, 1.0f);
    int loop = audio.play(short_clip, "loop", true, 1.0f);
    // The steps land at 0.49 s and 0.51 s, on either side of the clip's 0.5 s, so rounding at the
    // exact end cannot matter.
    audio.advance(0.49);
    EXPECT_TRUE(audio.playing(once));
    audio.advance(0.02);
    EXPECT_FALSE(audio.playing(once));
    audio.advance(100.0);
    EXPECT_TRUE(audio.playing(loop));

    // Clears the two play events, so that anything found next must come from stopping the finished
    // voice.
    audio.take_events();
    audio.stop(once);  // already over: nothing happens, nothing is recorded
    EXPECT_TRUE(audio.take_events().empty());
    EXPECT_FALSE(audio.playing(12345));
}

TEST_F(NullBackendTest, RestartGivesANewVoiceTimedFromTheRestart) {
    int first = audio.play(short_clip, "hurt", false, 1.0f);
    audio.advance(0.3);
    audio.stop(first);
    int second = audio.play(short_clip, "hurt", false, 1.0f);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio.playing(first));
    // The clock is now at 0.6 s, past the end of a clip begun at 0, but the second voice began at
    // 0.3 s and runs until 0.8 s. The later step to 0.85 s ends it.
    audio.advance(0.3);
    EXPECT_TRUE(audio.playing(second)) << "0.3 s into a 0.5 s clip after the restart";
    audio.stop(first);  // a stale id never stops the new voice
    EXPECT_TRUE(audio.playing(second));
    audio.advance(0.25);
    EXPECT_FALSE(audio.playing(second));

    auto events = audio.take_events();
    // Play, stop and play again: neither the stop with the old id nor the second voice running out
    // adds an event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::Stop);
    EXPECT_DOUBLE_EQ(events[2].time, 0.3);
}

TEST_F(NullBackendTest, StopAllVolumeAndEmptyClips) {
    int a = audio.play(music, "music_2", true, 0.5f);
    int b = audio.play(short_clip, "star", false, 2.0f);
    EXPECT_FLOAT_EQ(audio.volume(b), 1.0f) << "volume is clamped to 0..1";
    audio.set_volume(a, 0.25f);
    EXPECT_FLOAT_EQ(audio.volume(a), 0.25f);
    // Drops the two plays, so the count after stop_all is one stop per voice.
    audio.take_events();
    audio.stop_all();
    EXPECT_FALSE(audio.playing(a));
    EXPECT_FALSE(audio.playing(b));
    EXPECT_EQ(audio.take_events().size(), 2u);
    EXPECT_EQ(audio.play(eng::Clip{}, "empty", false, 1.0f), -1);
    // The refused clip gets no voice and leaves no event either.
    EXPECT_TRUE(audio.events().empty());
}

}  // namespace
