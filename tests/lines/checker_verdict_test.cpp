// The checker refuses, with a clear message and a failing exit, a level that cannot be won: a
// copy of level 1 with its saw taken away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/registry.hpp"
#include "tests/run_command.hpp"

namespace {

namespace fs = std::filesystem;

using testing_util::Exit;
using testing_util::run;

// Gives a test its own full copy of the data folder, so scenes and kept lines can be changed or
// deleted without touching the game's. The process id in the name keeps test processes running
// side by side apart.
class CheckerVerdict : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("checker-verdict-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, so the copy starts
        // from nothing.
        fs::remove_all(data);
        fs::copy(SALTARIN_DATA_DIR, data, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(data); }
    std::string checker(const std::string& args) {
        return std::string(LEVEL_CHECKER) + " --data " + data.string() + " --jobs 2 " + args;
    }
    fs::path data;
};

TEST_F(CheckerVerdict, ALevelWithoutItsSawIsNotProvenAndNothingIsKept) {
    fs::path scene = data / "scenes" / "1.json";
    eng::Json j = eng::Json::parse(std::ifstream(scene));
    auto& objects = j["objects"];
    std::size_t before = objects.size();
    // Erasing yields the iterator of the next element, so the loop header has no increment.
    // Objects without a template read as "" and stay.
    for (auto it = objects.begin(); it != objects.end();)
        it = it->value("template", "") == "saw" ? objects.erase(it) : it + 1;
    // Exactly one object must go; otherwise the refusal below would not be about a missing saw.
    ASSERT_EQ(objects.size(), before - 1);
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before the checker starts.
    std::ofstream(scene) << j.dump(1);
    // With the copied line gone, the file's absence at the end shows that the checker wrote none.
    fs::remove(data / "lines" / "1.json");

    // A short search: no line of any length can win without a saw.
    Exit r = run(checker("--quiet --beam 3 --max-presses 3 1"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("level 1 is not proven: no robust line for win within 3 presses "
                            "(no line reached it)"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(data / "lines" / "1.json"));
}

TEST_F(CheckerVerdict, AMissingLevelAndBadArgumentsAreRefused) {
    Exit missing = run(checker("--quiet 99"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("level 99 cannot be loaded"), std::string::npos)
        << missing.output;
    // The helper has already passed --jobs 2, so the bad second value must be refused despite the
    // good first one. Bad arguments exit with 2, a level that fails with 1.
    Exit bad = run(checker("--jobs 0 1"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--jobs needs a number, 1 or more"), std::string::npos);
}

}  // namespace
