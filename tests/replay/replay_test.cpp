// Recorded plays: the file format, a play with input replayed to the same end, a changed frame
// named where it differs, other data refused, and a window play replayed headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "apps/saltarin/replay.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "game/session.hpp"
#include "tests/run_command.hpp"

namespace {

namespace fs = std::filesystem;

// A session of level 1 on a headless platform, as the game's replay builds it.
struct Game {
    // Builds the session first, because the platform is constructed on the session's runtime, and
    // boots level 1 only after the platform's init. The default seed is the one record_a_play
    // writes into its recording.
    explicit Game(std::uint64_t seed = 0x5a17a21) {
        eng::RuntimeConfig config;
        config.data_dir = SALTARIN_DATA_DIR;
        config.seed = seed;
        session = std::make_unique<game::Session>(config, &store);
        eng::PlatformOptions o;
        o.headless = true;
        platform = std::make_unique<eng::Platform>(session->runtime(), o);
        platform->init();
        // EXPECT rather than ASSERT: a gtest ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(session->boot("1"));
    }
    // The platform goes before the session whose runtime it was given. The store is declared first
    // and so destroyed last, after the session that holds its address.
    ~Game() {
        platform.reset();
        session.reset();
    }
    eng::MemoryStore store;
    std::unique_ptr<game::Session> session;
    std::unique_ptr<eng::Platform> platform;
};

// A play with uneven frame times, key presses and a tap on a jump button.
app::Recording record_a_play() {
    Game g;
    app::Recording start;
    start.scene = "1";
    // Must equal Game's default seed: replay() builds its Game from this field, and another value
    // would start a different play.
    start.seed = 0x5a17a21;
    start.data_hash = app::data_hash(SALTARIN_DATA_DIR);
    start.build_hash = app::build_hash();
    app::Recorder rec(g.session->runtime(), start);
    g.platform->input().set_tap(&rec);
    // Taken in turn by i % 3, so the 480 frames hold 160 of each step, about 8.36 seconds of play.
    const float dts[] = {1.0f / 60.0f, 1.0f / 45.0f, 1.0f / 75.0f};
    for (int i = 0; i < 480; ++i) {
        // Input is sent before the frame call of the same index, so the first key can affect index
        // 330, the 331st frame, at the earliest.
        if (i == 330 || i == 400) g.platform->input().press_key("E");
        if (i == 440) g.platform->input().tap({96.0f, 720.0f - 248.0f});
        g.platform->frame(dts[i % 3]);
    }
    // rec is destroyed before g, so it is detached here; otherwise the input would keep a pointer
    // to a dead recorder.
    g.platform->input().set_tap(nullptr);
    return rec.finish();
}

// Replays r in a fresh Game built from its seed. Stderr is captured only around the replay, so err
// holds none of the setup's output.
int replay(const app::Recording& r, std::string& err) {
    Game g(r.seed);
    ::testing::internal::CaptureStderr();
    int code = app::replay(*g.platform, r, {});
    err = ::testing::internal::GetCapturedStderr();
    return code;
}

TEST(Replay, APlayWithInputEndsAsRecordedAndAChangedFrameIsNamed) {
    app::Recording r = record_a_play();
    // An ASSERT, since frames[349] is indexed below.
    ASSERT_EQ(r.frames.size(), 480u);
    int inputs = 0;
    for (const auto& f : r.frames) inputs += int(f.events.size());
    EXPECT_EQ(inputs, 4) << "two keys, a tap's finger down and up";

    app::Recording back;
    // Goes through JSON text, not just the Json object, so a frame time or state that lost digits
    // in the file would show up as a divergence in the replay.
    ASSERT_EQ(app::from_json(eng::Json::parse(app::to_json(r).dump()), back), "");
    std::string err;
    EXPECT_EQ(replay(back, err), 0) << err;

    app::Recording changed = back;
    // Flips one bit of the expected state only; the play itself runs as before. Messages count
    // frames from 1, so index 349 is reported as frame 350.
    changed.frames[349].state ^= 1;
    EXPECT_EQ(replay(changed, err), 1);
    EXPECT_NE(err.find("replay diverges at frame 350 of 480"), std::string::npos) << err;

    app::Recording no_input = back;
    // Frame times and expected states stay, so the play matches until the first missing key at
    // index 330. The shortened text "frame 33" accepts any frame from 330 to 339.
    for (auto& f : no_input.frames) f.events.clear();
    EXPECT_EQ(replay(no_input, err), 1);
    EXPECT_NE(err.find("replay diverges at frame 33"), std::string::npos)
        << "the first key press changes what follows: " << err;
}

TEST(Replay, OtherDataOrAnotherBuildIsRefused) {
    app::Recording r;
    r.data_hash = app::data_hash(SALTARIN_DATA_DIR);
    r.build_hash = app::build_hash();
    EXPECT_EQ(app::check_fit(r, SALTARIN_DATA_DIR), "");
    app::Recording data = r;
    data.data_hash = "0123456789abcdef";
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(app::check_fit(data, SALTARIN_DATA_DIR).rfind("recorded with other game data", 0),
              0u);
    app::Recording build = r;
    build.build_hash = "0123456789abcdef";
    EXPECT_EQ(app::check_fit(build, SALTARIN_DATA_DIR).rfind("recorded with another build", 0), 0u);
}

struct BadRecording {
    const char* change;  // a JSON patch of one member
    // The whole message, compared exactly.
    const char* error;
};

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

// Starts from a one-frame recording and spoils one part of it per case. A merge patch merges
// objects but replaces arrays whole, so a "frames" patch discards the valid frame and its own
// entry becomes frame 1.
TEST_P(BadRecordingTest, IsRefusedWithThePlaceAndTheReason) {
    app::Recording r;
    r.scene = "1";
    r.frames.push_back({0.016f, {}, 7});
    eng::Json j = app::to_json(r);
    j.merge_patch(eng::Json::parse(GetParam().change));
    app::Recording out;
    EXPECT_EQ(app::from_json(j, out), GetParam().error);
}

// The cases with bad input still give a "state", so that the event is what gets reported and not a
// missing fingerprint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecordingTest,
    ::testing::Values(
        BadRecording{R"({"format": "x"})",
                     "not a recording (\"format\" is not \"saltarin replay 1\")"},
        BadRecording{R"({"scene": 3})", "\"scene\" is a scene name"},
        BadRecording{R"({"seed": -1})", "\"seed\" is a number"},
        BadRecording{R"({"store": {"Monedas": "x"}})", "store Monedas: not an integer"},
        BadRecording{R"({"frames": [{"dt": 0.01}]})", "frame 1: needs \"state\", a fingerprint"},
        BadRecording{R"({"frames": [{"dt": 0.01, "state": "1", "input": [["tap", 1]]}]})",
                     "frame 1: no event kind \"tap\""},
        BadRecording{R"({"frames": [{"dt": 0.01, "state": "1", "input": [["down", 1, 2]]}]})",
                     "frame 1: a down event is [\"down\", FINGER, X, Y]"},
        BadRecording{R"({"end_state": "zz"})", "\"end_state\" is a fingerprint"}));

using testing_util::Exit;
using testing_util::run;

// The window runs at the display's pace, its frame times uneven; the headless replay feeds
// them back one by one.
TEST(ReplayWindow, AWindowPlayReplaysHeadlessToTheSameEndAndOtherDataIsRefused) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("replay-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "play.json").string();
    std::string game = std::string(SALTARIN) + " --store " + (dir / "store.db").string();
    Exit rec = run(game + " --scene 1 --frames 360 --record " + file);
    ASSERT_EQ(rec.code, 0) << rec.output;
    ASSERT_NE(rec.output.find("recorded 360 frames to " + file), std::string::npos) << rec.output;

    Exit rep = run(std::string(SALTARIN) + " --headless --replay " + file);
    EXPECT_EQ(rep.code, 0) << rep.output;
    EXPECT_NE(rep.output.find("replay matches: 360 frames"), std::string::npos) << rep.output;

    // Both file streams are temporaries: the reader is closed before the file is rewritten, and
    // the writer is flushed and closed before the next command opens it.
    eng::Json j = eng::Json::parse(std::ifstream(file));
    j["data"] = "0123456789abcdef";
    std::ofstream(file) << j.dump();
    Exit refused = run(std::string(SALTARIN) + " --headless --replay " + file);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find(file + ": recorded with other game data"), std::string::npos)
        << refused.output;
    fs::remove_all(dir);
}

}  // namespace
