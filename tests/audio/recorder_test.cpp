// The recorders of sounds played and triggers fired: read by the headless driver and tests, off in
// a window session, and bounded when nobody takes from them.
#include <gtest/gtest.h>

#include "engine/anim/animation_recorder.hpp"
#include "engine/audio/audio_recorder.hpp"

namespace eng {
namespace {

TEST(RecorderTest, OffRecordsNothingAndForgetsWhatItHad) {
    AudioRecorder sounds;
    AnimationRecorder triggers;
    sounds.record({"@ball", "jump"});
    triggers.record("@star1", "EstrellaCogida");
    sounds.set_recording(false);
    triggers.set_recording(false);
    sounds.record({"@ball", "jump"});
    triggers.record("@star1", "EstrellaCogida");
    EXPECT_TRUE(sounds.events().empty());
    EXPECT_TRUE(triggers.fired().empty());
}

TEST(RecorderTest, UnreadRecorderKeepsOnlyTheNewestEntries) {
    AudioRecorder sounds;
    AnimationRecorder triggers;
    const std::size_t total = AudioRecorder::kLimit * 3 + 7;
    for (std::size_t i = 0; i < total; ++i) {
        sounds.record({"@ball", std::to_string(i)});
        triggers.record("@ball", std::to_string(i));
    }
    EXPECT_LE(sounds.events().size(), AudioRecorder::kLimit);
    EXPECT_LE(triggers.fired().size(), AnimationRecorder::kLimit);
    EXPECT_EQ(sounds.events().back().clip, std::to_string(total - 1));
    EXPECT_EQ(triggers.fired().back().trigger, std::to_string(total - 1));
    // Whatever is kept is the newest run, in order.
    std::size_t first = std::stoul(sounds.events().front().clip);
    EXPECT_EQ(first + sounds.events().size(), total);
}

}  // namespace
}  // namespace eng
