// The checker's --route: a bad route file stops it before any search, with the file, the place
// and the reason; a good one leads the search the long way round. On level 1 the route goes up
// to the high ledge at the far left, away from the saw, which the plain score never favours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/run_command.hpp"

namespace {

namespace fs = std::filesystem;

using testing_util::Exit;
using testing_util::run;

class CheckerRoute : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("checker-route-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        std::ofstream(file) << text;
        return file;
    }
    // Level 1 as the game has it: the search writes nothing with a single goal.
    Exit checker(const std::string& args) {
        return run(std::string(LEVEL_CHECKER) + " --data " + SALTARIN_DATA_DIR + " --jobs 2 " +
                   args);
    }
    fs::path dir;
};

TEST_F(CheckerRoute, ABadRouteFileIsRefusedBeforeAnySearch) {
    struct Case {
        std::string args;
        std::string error;
    };
    fs::path bad = write("bad.json", R"([{"point": [1, 2], "radius": 1}, {"point": [3, 4]}])");
    fs::path missing = dir / "missing.json";
    for (const Case& c : {
             Case{"--route " + bad.string() + " 1",
                  bad.string() + ": waypoint 1: needs \"radius\", a number of world units above 0"},
             Case{"--route " + missing.string() + " 1", missing.string() + ": cannot be read"},
             Case{"1 --route", "--route needs a file"},
         }) {
        SCOPED_TRACE(c.args);
        Exit r = checker("--goal win " + c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_EQ(r.output.rfind(c.error + "\n", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find("1: win"), std::string::npos) << "no search was made";
    }
}

TEST_F(CheckerRoute, LeadsTheSearchAwayFromTheSawFirst) {
    fs::path route = write("1.json", R"([
        {"name": "high left ledge", "point": [-9.5, 1.0], "radius": 1.5},
        {"name": "saw's ledge", "point": [3.5, -0.5], "radius": 1.0}])");
    Exit r =
        checker("--goal win --beam 4 --max-presses 5 --shifted 1 --route " + route.string() + " 1");
    EXPECT_EQ(r.code, 1) << "too short a search to win by the long way" << r.output;
    EXPECT_NE(r.output.find("best on the route: 0 of 2 waypoints (next: high left ledge)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("the lines reached at most 1 of 2 waypoints (next: saw's ledge)"),
              std::string::npos)
        << r.output;
}

}  // namespace
