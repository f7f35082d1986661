/*
 * Renders JSON sound descriptions to sample buffers and measures the result: length, pitch, peak
 * level and the largest jump between neighbouring samples. Descriptions hold either tracks of
 * notes timed by a tempo or single voices timed in seconds, and tests often change one field and
 * render again to compare. Sample positions assume 44100 samples per second unless a description
 * sets its own rate. The last tests feed in faulty text and check the place and reason reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/synth.hpp"

namespace {

using nlohmann::json;

// A refused description fails the test with its message but does not end it; the caller then gets
// an empty clip, so tests that index samples rely on the description being accepted.
eng::Clip make(const json& description) {
    auto result = eng::synthesize(description);
    EXPECT_TRUE(result) << (result.error ? result.error->message() : "");
    return result ? *result.clip : eng::Clip{};
}

// Upward zero crossings per second: the pitch of a plain tone.
double pitch_of(const eng::Clip& clip, std::size_t from, std::size_t to) {
    // Only whole crossings are counted, so the result moves in steps of one over the window's
    // length: 4410 samples at 44100 Hz are 0.1 s, which gives steps of 10 Hz. Short windows
    // therefore need wide tolerances.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
    return crossings * double(clip.sample_rate) / double(to - from);
}

int largest_step(const eng::Clip& clip) {
    int step = 0;
    // The samples widen to int before the subtraction, so a jump across the full 16-bit range does
    // not overflow.
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        step = std::max(step, std::abs(clip.samples[i] - clip.samples[i - 1]));
    return step;
}

int peak_of(const eng::Clip& clip) {
    int peak = 0;
    // The cast to int comes before abs, so -32768 gives 32768.
    for (auto s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Mixes the features that could upset repeatability: patterns, vibrato, filter, noise, echo and
// bend. The first track lasts 2 * 5.5 = 11 beats, the noise 3 * 2 = 6 and the saw 4, which is
// allowed because the tune does not loop.
const json kTune = json::parse(R"({
  "tempo": 150, "seed": 9,
  "patterns": {"a": "C4 E4 G4:0.5 - C5+E5:2"},
  "tracks": [
    {"wave": "square", "duty": 0.25, "lowpass": 3000, "vibrato": {"rate": 6, "depth": 0.3},
     "play": ["a*2"]},
    {"wave": "noise", "beat": 0.5, "notes": "x - x x", "repeat": 3, "echo": {"delay": 0.1}},
    {"wave": "saw", "bend": -12, "notes": "A2:4"}
  ]
})");

TEST(Synth, SameDescriptionGivesSameSamples) {
    eng::Clip a = make(kTune);
    eng::Clip b = make(kTune);
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);

    json reseeded = kTune;
    reseeded["seed"] = 10;
    eng::Clip c = make(reseeded);
    // Another seed changes the noise values but not the timing, so the lengths still match.
    EXPECT_EQ(c.samples.size(), a.samples.size());
    EXPECT_NE(c.samples, a.samples) << "the noise track follows the seed";
}

TEST(Synth, SequenceLengthFollowsTempoAndBeats) {
    struct Case {
        double tempo;
        const char* notes;
        int rate;
        double seconds;
    };
    // Loops last exactly their beats; 8 beats at 120 BPM are 4 s.
    for (auto c :
         {Case{120, "C4 D4 E4 F4 G4 A4 B4 C5", 44100, 4.0},
          Case{120, "C4:2 - E4:0.5 E4:0.5 G4:4", 44100, 4.0},
          Case{90, "C4:1/3 C4:1/3 C4:1/3 -:2", 22050, 2.0}, Case{160, "x:4 x:4", 8000, 3.0}}) {
        // The track's freq is there for the x hits in the last case, which have no pitch of their
        // own. In the third case 3 * 1/3 + 2 = 3 beats at 90 BPM give 2 s, and in the last 8 beats
        // at 160 BPM give 3 s.
        json d = {{"tempo", c.tempo},
                  {"loop", true},
                  {"sample_rate", c.rate},
                  {"tracks", {{{"wave", "triangle"}, {"freq", 200}, {"notes", c.notes}}}}};
        eng::Clip clip = make(d);
        EXPECT_EQ(clip.sample_rate, c.rate);
        // Rounding absorbs the error of adding thirds. The match is exact because a loop gets no
        // extra samples for a release.
        EXPECT_EQ(clip.samples.size(), std::size_t(std::lround(c.seconds * c.rate))) << c.notes;
    }
}

TEST(Synth, OneShotsLastTheirNotesPlusRelease) {
    // At 120 BPM a beat is 0.5 s. C4:7 ends at 3.5 s and its release at 3.6 s, inside the rest
    // that runs to 4 s.
    json seq = {{"tempo", 120},
                {"tracks", {{{"envelope", {{"release", 0.1}}}, {"notes", "C4:7 -"}}}}};
    // The sequence's closing rest counts; the release ends inside it.
    EXPECT_NEAR(make(seq).seconds(), 4.0, 1e-3);
    // Without the rest the note ends at 4 s and the release adds its 0.1 s.
    seq["tracks"][0]["notes"] = "C4:8";
    EXPECT_NEAR(make(seq).seconds(), 4.1, 2e-3);

    json voice = {
        {"voices",
         {{{"freq", 440}, {"at", 0.25}, {"length", 0.5}, {"envelope", {{"release", 0.05}}}}}}};
    // Start, length and release add up: 0.25 + 0.5 + 0.05 = 0.8 s.
    EXPECT_NEAR(make(voice).seconds(), 0.8, 2e-3);
}

TEST(Synth, PitchTransposeAndSweepAreHeard) {
    json d = {{"tempo", 60}, {"tracks", {{{"notes", "A4:2"}}}}};
    eng::Clip a4 = make(d);
    // The window leaves out the first 0.1 s and spans 0.9 s, so one crossing more or less shifts
    // the result by only about 1 Hz.
    EXPECT_NEAR(pitch_of(a4, 4410, 44100), 440.0, 3.0);
    // Twelve semitones are one octave, which doubles 440 Hz to 880 Hz.
    d["tracks"][0]["transpose"] = 12;
    EXPECT_NEAR(pitch_of(make(d), 4410, 44100), 880.0, 5.0);

    json sweep = {{"voices", {{{"freq", 200}, {"to", 800}, {"length", 1.0}}}}};
    eng::Clip up = make(sweep);
    // The sweep climbs two octaves in one second. Pitch keeps changing inside each 0.1 s window,
    // so the checks near both ends are loose.
    EXPECT_NEAR(pitch_of(up, 0, 4410), 200.0 * std::exp2(0.05), 25.0);
    EXPECT_NEAR(pitch_of(up, 39690, 44100), 800.0 * std::exp2(-0.05), 40.0);
    sweep["voices"][0]["curve"] = "linear";
    // Halfway through, a linear sweep is at 500 Hz, an exponential one at 400 Hz.
    EXPECT_NEAR(pitch_of(make(sweep), 19845, 24255), 500.0, 25.0);
    EXPECT_NEAR(pitch_of(up, 19845, 24255), 400.0, 25.0);
}

TEST(Synth, OutputIsNormalisedToTheVolumeAndNeverWraps) {
    // Eight loud saws stacked would overflow 16 bits without normalising.
    json d = {
        {"tempo", 120},
        {"volume", 0.5},
        {"tracks", {{{"wave", "saw"}, {"volume", 4}, {"notes", "C3+E3+G3+C4+E4+G4+C5+E5:2"}}}}};
    // The expected peak is 0.5 * 32767 = 16383.5, whatever the track's own volume of 4 does; the
    // margin of 2 covers rounding.
    EXPECT_NEAR(peak_of(make(d)), 0.5 * 32767, 2);
    d["volume"] = 1.0;
    EXPECT_NEAR(peak_of(make(d)), 32767, 2);
}

TEST(Synth, NotesStartAndEndWithoutClicks) {
    // A sine held to the end of each note and cut short by gate: only the release may end it.
    json d = {{"tempo", 240},
              {"volume", 1.0},
              {"tracks",
               {{{"gate", 0.5},
                 {"envelope", {{"attack", 0}, {"decay", 0}, {"sustain", 1}, {"release", 0}}},
                 {"notes", "C4 - C4 D4 E4 - C4:2"}}}}};
    eng::Clip clip = make(d);
    // A 262 Hz sine at full scale moves at most about 1230 per sample; a cut would be ~30000.
    EXPECT_LT(largest_step(clip), 1600);
    // The clip must also begin and end near zero, since playback goes from and to silence there.
    EXPECT_LT(std::abs(clip.samples.back()), 50);
    EXPECT_LT(std::abs(clip.samples.front()), 50);
}

TEST(Synth, LoopTailsWrapToTheStartWithoutASeam) {
    // A rest, then a note whose release runs past the loop's end.
    json d = {{"tempo", 60},
              {"loop", true},
              {"volume", 1.0},
              {"tracks", {{{"envelope", {{"release", 0.3}}}, {"notes", "- A4"}}}}};
    eng::Clip clip = make(d);
    // Two beats at 60 BPM are 2 s, or 88200 samples. The note fills the second beat, and its 0.3 s
    // release must be added onto the first 0.3 s of the clip instead of lengthening it.
    ASSERT_EQ(clip.samples.size(), 88200u);
    // Peak between two times in seconds; both must lie within the clip, as the samples are indexed
    // without a check.
    auto peak = [&](double from, double to) {
        int p = 0;
        for (auto i = std::size_t(from * 44100); i < std::size_t(to * 44100); ++i)
            p = std::max(p, std::abs(int(clip.samples[i])));
        return p;
    };
    EXPECT_GT(peak(0.02, 0.2), 3000) << "the release sounds again at the loop's start";
    EXPECT_EQ(peak(0.4, 0.95), 0) << "and is over before the rest ends";
    // When the loop repeats, the first sample follows the last, so the two are compared like
    // neighbours.
    int seam = std::abs(clip.samples.front() - clip.samples.back());
    EXPECT_LT(seam, 1600);
}

TEST(Synth, EchoRepeatsAfterItsDelay) {
    // With sustain at 1 and no decay, the note is a plain burst of 0.05 s plus a 0.005 s release,
    // short enough to leave a clear gap before an echo 0.2 s later.
    json d = {{"voices",
               {{{"freq", 440},
                 {"length", 0.05},
                 {"envelope", {{"decay", 0}, {"sustain", 1}, {"release", 0.005}}}}}}};
    eng::Clip dry = make(d);
    d["echo"] = {{"delay", 0.2}, {"feedback", 0.5}, {"mix", 0.5}};
    eng::Clip wet = make(d);
    EXPECT_LT(dry.seconds(), 0.06);
    // Must stop the test on failure: the windows below read samples up to 0.45 s.
    ASSERT_GT(wet.seconds(), 0.45) << "at least two repeats";
    auto window_peak = [&](double from, double to) {
        int peak = 0;
        for (auto i = std::size_t(from * 44100); i < std::size_t(to * 44100); ++i)
            peak = std::max(peak, std::abs(int(wet.samples[i])));
        return peak;
    };
    EXPECT_LT(window_peak(0.07, 0.19), 50) << "silence between the note and its echo";
    EXPECT_GT(window_peak(0.2, 0.25), 5000);
    // The repeats begin at 0.2 s and 0.4 s, and feedback of 0.5 makes the second weaker than the
    // first.
    EXPECT_GT(window_peak(0.2, 0.25), window_peak(0.4, 0.45)) << "repeats fade";
}

TEST(Synth, LowPassSoftensASquare) {
    json d = {{"voices", {{{"wave", "square"}, {"freq", 330}, {"length", 0.5}}}}};
    // A square wave can jump from one extreme to the other within a sample, so its largest step
    // shows how sharp its edges are. The filter must spread that edge until the step is less than
    // a quarter as high.
    int bright = largest_step(make(d));
    d["voices"][0]["lowpass"] = 600;
    int soft = largest_step(make(d));
    EXPECT_LT(soft * 4, bright);
}

struct BadCase {
    const char* description;
    // The place in the description, written as a JSON pointer: a slash inside a key appears as ~1,
    // so the key a/b gives a~1b. It is compared exactly.
    const char* where;
    // A part of the expected reason; the full message may say more.
    const char* reason;
};

TEST(Synth, BadDescriptionsAreRefusedWithPlaceAndReason) {
    // A missing key is reported at the object that lacks it, a wrong value at the key itself. A
    // bad note inside a pattern is placed at the pattern, not at the track that plays it. The
    // over-long case has 64 * 10 beats at 20 BPM, 3 s each, which makes 1920 s.
    const BadCase cases[] = {
        {R"([1, 2])", "/", "must be an object"},
        {R"({"volume": 0.5})", "/", "needs 'tracks' or 'voices'"},
        {R"({"voices": [{"freq": 440}]})", "/voices/0", "missing 'length'"},
        {R"({"voices": [{"length": 1}]})", "/voices/0", "missing 'freq'"},
        {R"({"voices": [{"freq": 440, "length": 1, "wave": "sawtooth"}]})", "/voices/0/wave",
         "must be one of"},
        {R"({"voices": [{"freq": 440, "length": 1, "envelope": {"sustain": 2}}]})",
         "/voices/0/envelope/sustain", "between 0 and 1"},
        {R"({"voices": [{"freq": 440, "length": "long"}]})", "/voices/0/length",
         "must be a number"},
        {R"({"voices": [{"freq": 440, "length": 1, "to": 9, "bend": 3}]})", "/voices/0/to",
         "not both"},
        {R"({"voices": [{"freq": 440, "length": 1, "a/b": 1}]})", "/voices/0/a~1b",
         "unknown key 'a/b'"},
        {R"({"tracks": [{"notes": "C4"}]})", "/", "tempo"},
        {R"({"tempo": 120, "tracks": [{"notes": "C4 H4"}]})", "/tracks/0/notes", "token 2 'H4'"},
        {R"({"tempo": 120, "tracks": [{"notes": "C4", "volum": 1}]})", "/tracks/0/volum",
         "unknown key"},
        {R"({"tempo": 120, "tracks": [{"notes": "C4", "play": ["a"]}]})", "/tracks/0",
         "exactly one of"},
        {R"({"tempo": 120, "patterns": {"a": "C4"}, "tracks": [{"play": ["a", "b"]}]})",
         "/tracks/0/play/1", "no pattern named 'b'"},
        {R"({"tempo": 120, "patterns": {"a": "C4"}, "tracks": [{"play": ["a*0"]}]})",
         "/tracks/0/play/0", "count"},
        {R"({"tempo": 120, "patterns": {"a": "C4 Q"}, "tracks": [{"play": ["a"]}]})", "/patterns/a",
         "token 2 'Q'"},
        {R"({"tempo": 120, "tracks": [{"notes": "x"}]})", "/tracks/0", "needs the track's 'freq'"},
        {R"({"tempo": 120, "loop": true, "tracks": [{"notes": "C4 D4"}, {"notes": "C3"}]})",
         "/tracks/1", "equally long"},
        {R"({"tempo": 20, "tracks": [{"notes": "C4:64", "repeat": 10}]})", "/", "longer than"},
        {R"({"tempo": 120, "tracks": [{"notes": "C4", "repeat": 1.5}]})", "/tracks/0/repeat",
         "whole number"},
    };
    for (const auto& c : cases) {
        auto result = eng::synthesize_text(c.description);
        // Stops at the first description that is accepted, because the checks after it read the
        // error.
        ASSERT_FALSE(result) << c.description;
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->where, c.where) << c.description;
        EXPECT_NE(result.error->reason.find(c.reason), std::string::npos)
            << c.description << " gave: " << result.error->reason;
    }
}

TEST(Synth, SyntaxErrorsGiveTheirPlaceInTheText) {
    auto result = eng::synthesize_text("{\n  \"tempo\": 120,\n  \"tracks\": [\n}");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error->reason.find("line 4"), std::string::npos) << result.error->reason;
}

}  // namespace
