// Every level scene has its kept lines, and they still win (and take their stars), played as
// written and with the hand's shifts.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/level_checker/search.hpp"

namespace {

namespace fs = std::filesystem;

// Level scenes are named by their number.
std::vector<std::string> level_scenes() {
    return lines::level_scenes(SALTARIN_DATA_DIR);
}

// The first assertion matters because an empty list would run the loop zero times and pass. Inside
// the loop the checks are EXPECTs, so one level with a missing line does not hide the others.
TEST(KeptLines, EveryLevelSceneHasBothLines) {
    ASSERT_FALSE(level_scenes().empty());
    for (const std::string& level : level_scenes()) {
        lines::KeptLines kept;
        std::string error =
            lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, level), kept);
        EXPECT_EQ(error, "") << "level " << level;
        EXPECT_TRUE(kept.win) << "level " << level << " has no kept winning line";
        EXPECT_TRUE(kept.three_stars) << "level " << level << " has no kept three-star line";
    }
}

class KeptLineTest : public ::testing::TestWithParam<std::string> {};

// The checker's own seed 1: its replays are the ones these repeat.
TEST_P(KeptLineTest, WinsAsWrittenAndWithTheHandsShifts) {
    // The parameter is the level's scene name. Unlike the test above, this one stops at the first
    // unreadable file or missing line, since there would be nothing to replay.
    const std::string level = GetParam();
    lines::KeptLines kept;
    ASSERT_EQ(lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, level), kept), "");
    lines::SearchOptions opt;
    // Both goals go through the same checks; the three-star line must also end with 3 stars.
    for (auto [goal, line] : {std::pair{lines::Goal::Win, kept.win},
                              std::pair{lines::Goal::ThreeStars, kept.three_stars}}) {
        ASSERT_TRUE(line);
        SCOPED_TRACE(lines::goal_name(goal));
        std::string error;
        // Seed 0 means no shifts, so this replay presses at the written times.
        lines::Outcome exact = lines::replay(SALTARIN_DATA_DIR, level, *line, 0, error);
        ASSERT_EQ(error, "");
        EXPECT_TRUE(exact.won);
        EXPECT_FALSE(exact.refused) << "every press reaches a shown button";
        EXPECT_GT(exact.moves_left, 0);
        if (goal == lines::Goal::ThreeStars) {
            EXPECT_EQ(exact.stars, 3);
        }
        // Counts the shifted replays that reach the goal. Some may fail: the line holds as long as
        // at least robust_needed of the opt.replays runs succeed, with a seed derived from
        // opt.seed and r for each run.
        int robust = 0;
        for (int r = 0; r < opt.replays; ++r) {
            lines::Outcome o = lines::replay(SALTARIN_DATA_DIR, level, *line,
                                             lines::replay_seed(opt.seed, r), error);
            robust += lines::reaches(o, goal);
        }
        EXPECT_GE(robust, opt.robust_needed) << "of " << opt.replays << " shifted replays";
    }
}

// The list is read from the data folder when the tests are registered, so a new level scene gets
// its test without a change here. Level 1 appears with the suffix "Level1".
INSTANTIATE_TEST_SUITE_P(Levels, KeptLineTest, ::testing::ValuesIn(level_scenes()),
                         [](const auto& info) { return "Level" + info.param; });

}  // namespace
