/*
 * Checks the clip library from two sides. The first group loads the game's own sound folder once
 * and compares the clips with fixed name lists and with the raw JSON descriptions. The second
 * group gives each test a temporary folder and writes small descriptions into it, to try error
 * reports, replacement and the moment of synthesis. Loading reads descriptions under the file's
 * stem as name; the samples are made later, by the first find or by a background thread.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(SALTARIN_DATA_DIR) / "sounds";

// File stems that must exist in the sound folder. A new file need not be listed, but removing or
// renaming a listed one fails the tests.
const char* const kEffects[] = {
    "jump",   "coin",  "star", "heart",  "key",         "chest_open", "chest_locked", "spring",
    "bounce", "brick", "hurt", "hurt_2", "enemy_death", "victory",    "victory_2",    "defeat"};
const char* const kMusic[] = {"music_1", "music_2", "music_3", "music_4", "music_5", "music_6"};

// The library and its log are static, so the folder is loaded once for the whole suite. Clips
// synthesized by one test stay ready for the next, so tests should only look things up here.
class GameSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        library_ = new eng::ClipLibrary;
        log_ = new eng::Log;
        library_->load_dir(kSounds, *log_);
    }
    static void TearDownTestSuite() {
        delete library_;
        delete log_;
    }
    // Gives the description as written, for checks on its fields rather than on the sound. A
    // missing or malformed file makes parse throw, which fails the test.
    static nlohmann::json description(const std::string& name) {
        std::ifstream in(kSounds / (name + ".json"));
        return nlohmann::json::parse(in);
    }
    static eng::ClipLibrary* library_;
    static eng::Log* log_;
};

eng::ClipLibrary* GameSounds::library_ = nullptr;
eng::Log* GameSounds::log_ = nullptr;

// Warnings in the log are tolerated, errors are not. Equal counts of clips and .json files show
// that none was skipped.
TEST_F(GameSounds, EveryFileLoadsWithoutError) {
    for (const auto& entry : log_->entries())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
    std::size_t files = 0;
    // The comparison adds 1 for a .json file and 0 for anything else.
    for (const auto& e : fs::directory_iterator(kSounds)) files += e.path().extension() == ".json";
    EXPECT_EQ(library_->size(), files);
    for (const char* name : kEffects) EXPECT_NE(library_->find(name), nullptr) << name;
    for (const char* name : kMusic) EXPECT_NE(library_->find(name), nullptr) << name;
}

TEST_F(GameSounds, EffectsAreShortAndAudible) {
    for (const char* name : kEffects) {
        const eng::Clip* clip = library_->find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->seconds(), 0.05) << name;
        EXPECT_LT(clip->seconds(), 4.0) << name;
        // A description without the field counts as not looping.
        EXPECT_FALSE(description(name).value("loop", false)) << name;
    }
}

TEST_F(GameSounds, MusicLoopsLastTwentySecondsAndDiffer) {
    // A set drops duplicates, so it reaches the number of loops only if no two share a tempo.
    std::set<double> tempos;
    for (const char* name : kMusic) {
        const eng::Clip* clip = library_->find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->seconds(), 20.0) << name;
        auto d = description(name);
        EXPECT_TRUE(d.value("loop", false)) << name;
        tempos.insert(d.at("tempo").get<double>());
        EXPECT_GE(d.at("tracks").size(), 3u) << name << ": melody, bass and percussion at least";
    }
    EXPECT_EQ(tempos.size(), std::size(kMusic)) << "each loop has its own tempo";
    // Compares each pair once, sample by sample. The pointers need no check here, because a
    // missing clip already ended the test in the loop above.
    for (std::size_t i = 0; i < std::size(kMusic); ++i)
        for (std::size_t j = i + 1; j < std::size(kMusic); ++j)
            EXPECT_NE(library_->find(kMusic[i])->samples, library_->find(kMusic[j])->samples);
}

// Each test works in its own folder, named after the random seed and the test.
class SoundFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("saltarin_sounds_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can repeat between runs, so leftovers of an interrupted run are cleared first;
        // an old file would change the counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the library reads it. Writing an existing name replaces its contents.
        std::ofstream(dir_ / file) << text;
    }
    fs::path dir_;
};

// Of four files three are .json and one is good, hence "1 of 3"; the text file is not counted. One
// bad file is cut-off JSON, the other valid JSON with an impossible note. The message counts
// tracks from 0 but tokens from 1, so Z9 is token 2.
TEST_F(SoundFolder, BadFilesAreReportedAndOnlyThoseSkipped) {
    write("beep.json", R"({"voices": [{"freq": 880, "length": 0.1}]})");
    write("broken.json", "{\"voices\": [\n");
    write("wrong.json", R"({"tempo": 120, "tracks": [{"notes": "C4 Z9"}]})");
    write("notes.txt", "not a sound");
    eng::Log log;
    eng::ClipLibrary library;
    EXPECT_EQ(library.load_dir(dir_, log), 1u);
    EXPECT_EQ(library.names(), std::vector<std::string>{"beep"});
    EXPECT_TRUE(log.contains("broken.json", eng::LogLevel::Error));
    EXPECT_TRUE(log.contains("not valid JSON", eng::LogLevel::Error));
    EXPECT_TRUE(log.contains("wrong.json: /tracks/0/notes: token 2 'Z9'", eng::LogLevel::Error));
    EXPECT_TRUE(log.contains("1 of 3 read", eng::LogLevel::Info));
}

TEST_F(SoundFolder, ReloadingReplacesAClipByName) {
    write("beep.json", R"({"voices": [{"freq": 880, "length": 0.1}]})");
    eng::Log log;
    eng::ClipLibrary library;
    ASSERT_TRUE(library.load_file(dir_ / "beep.json", log));
    // Kept as a number, since the clip behind the pointer is about to be replaced. Going from 0.1
    // to 0.5 s adds about 0.4, well over the 0.3 asked for.
    double first = library.find("beep")->seconds();
    write("beep.json", R"({"voices": [{"freq": 880, "length": 0.5}]})");
    ASSERT_TRUE(library.load_file(dir_ / "beep.json", log));
    EXPECT_GT(library.find("beep")->seconds(), first + 0.3);
    write("beep.json", R"({"voices": [{"freq": -1, "length": 0.5}]})");
    EXPECT_FALSE(library.load_file(dir_ / "beep.json", log));
    EXPECT_NE(library.find("beep"), nullptr) << "a bad edit keeps the clip that was there";
    EXPECT_TRUE(log.contains("/voices/0/freq", eng::LogLevel::Error));
}

// Loading counts both files yet leaves none ready. The lazy lookup returns the clip without
// samples, and find then fills that same object, so only "a" becomes ready.
TEST_F(SoundFolder, ClipsAreSynthesizedWhenFirstAskedFor) {
    write("a.json", R"({"voices": [{"freq": 440, "length": 0.1}]})");
    write("b.json", R"({"voices": [{"freq": 660, "length": 0.2}]})");
    eng::Log log;
    eng::ClipLibrary library;
    ASSERT_EQ(library.load_dir(dir_, log), 2u);
    EXPECT_EQ(library.ready(), 0u);
    const eng::Clip* lazy = library.find_lazy("a");
    ASSERT_NE(lazy, nullptr);
    EXPECT_TRUE(lazy->samples.empty());
    EXPECT_EQ(library.find_lazy("nope"), nullptr);
    const eng::Clip* a = library.find("a");
    EXPECT_EQ(a, lazy) << "made in place: a pointer handed out earlier sees the samples";
    EXPECT_GT(a->seconds(), 0.09);
    EXPECT_EQ(library.ready(), 1u);
}

// One library synthesizes on its thread, the other on request, and their samples must match
// exactly. This needs synthesis to give the same result on every run, and find to work whether or
// not the thread has reached the clip.
TEST_F(SoundFolder, BackgroundSynthesisGivesTheSameClipsAndYieldsToReplacements) {
    write("a.json", R"({"voices": [{"freq": 440, "length": 0.1}]})");
    write("b.json", R"({"tempo": 120, "loop": true, "tracks": [{"notes": "C4 E4"}]})");
    write("c.json", R"({"voices": [{"freq": 880, "length": 0.1}]})");
    eng::Log log;
    eng::ClipLibrary ahead, on_demand;
    ahead.load_dir(dir_, log);
    on_demand.load_dir(dir_, log);
    ahead.prepare_in_background();
    // Replaced while the thread may be making the old one: the new description wins.
    write("c.json", R"({"voices": [{"freq": 880, "length": 0.6}]})");
    ASSERT_TRUE(ahead.load_file(dir_ / "c.json", log));
    ASSERT_TRUE(on_demand.load_file(dir_ / "c.json", log));
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ahead.find(name)->samples, on_demand.find(name)->samples);
    }
    // The old description lasted 0.1 s and the new one 0.6, so a late result for the old one would
    // show here.
    EXPECT_GT(ahead.find("c")->seconds(), 0.5);
    EXPECT_EQ(ahead.ready(), 3u);
}

// A directory_iterator throws on a missing folder by default; the library must turn that case into
// a count of 0 and a logged error.
TEST_F(SoundFolder, MissingFolderIsAnErrorNotACrash) {
    eng::Log log;
    eng::ClipLibrary library;
    EXPECT_EQ(library.load_dir(dir_ / "nope", log), 0u);
    EXPECT_TRUE(log.contains("cannot be read", eng::LogLevel::Error));
}

}  // namespace
