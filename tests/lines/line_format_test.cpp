// Lines read back as written, bad lines are refused with the place and the reason, and the
// hand's shifts stay within 50 ms and repeat for a seed.
#include <gtest/gtest.h>

#include "apps/level_checker/line.hpp"

namespace {

// The line passes through a JSON value without being printed as text, so the doubles can be
// compared exactly. Checking the second press also shows that the order is kept.
TEST(LineFormat, ReadsBackWhatItWrites) {
    lines::Line line{0.25, {{"up_right", 1.6}, {"down_left", 0.35}}};
    lines::Line back;
    ASSERT_EQ(lines::from_json(lines::to_json(line), back), "");
    EXPECT_EQ(back.start_wait, 0.25);
    ASSERT_EQ(back.presses.size(), 2u);
    EXPECT_EQ(back.presses[1].button, "down_left");
    EXPECT_EQ(back.presses[1].wait, 0.35);
}

// The error is the whole message, compared exactly, so a change of wording in the reader must be
// made here too.
struct BadLine {
    const char* json;
    const char* error;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsRefusedWithThePlaceAndTheReason) {
    lines::Line line;
    EXPECT_EQ(lines::from_json(eng::Json::parse(GetParam().json), line), GetParam().error);
}

// Presses are counted from 0: in the case with two presses the first is good, so the message must
// name press 1. Several cases leave out "start_wait" and still get the error about their presses,
// so its absence is not what gets them refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLineTest,
    ::testing::Values(
        BadLine{"[]", "a line is an object with \"start_wait\" and \"presses\""},
        BadLine{R"({"start_wait": -1, "presses": []})",
                "\"start_wait\" is a number of seconds, 0 or more"},
        BadLine{R"({"presses": {}})", "\"presses\" is a list"},
        BadLine{R"({"presses": [{"press": "up", "wait": 1}]})", "press 0: no button \"up\""},
        BadLine{R"({"presses": [{"press": "up_left", "wait": 1}, {"press": "up_left"}]})",
                "press 1: needs \"wait\", a number of seconds, 0 or more"},
        BadLine{R"({"presses": [{"wait": 1}]})", "press 0: needs \"press\", a button name"}));

// Compares two seeds over 200 presses of a 1 second wait. It is enough that the seeds differ at
// one press, since single shifts could happen to agree.
TEST(HandShift, SeedZeroShiftsNothingAndOthersStayWithinTheHandsReach) {
    EXPECT_EQ(lines::HandShift(0).shifted(3, 0.7), 0.7);
    lines::HandShift a(7), b(8);
    double spread = 0.0;
    bool differ = false;
    for (std::size_t i = 0; i < 200; ++i) {
        double s = a.shifted(i, 1.0);
        EXPECT_LE(std::abs(s - 1.0), lines::kHandShift);
        // A fresh HandShift is asked for press i directly, so a shift must depend on the seed and
        // the index, not on the calls made before it.
        EXPECT_EQ(s, lines::HandShift(7).shifted(i, 1.0)) << "a seed repeats";
        differ = differ || s != b.shifted(i, 1.0);
        spread = std::max(spread, std::abs(s - 1.0));
    }
    EXPECT_TRUE(differ);
    // Guards against shifts that stay within the limit by hardly moving: with a limit of 50 ms, at
    // least one of the 200 must exceed 40 ms.
    EXPECT_GT(spread, 0.8 * lines::kHandShift) << "the shifts reach near the hand's limit";
    // A wait of 0.01 s is shorter than the largest shift, so a shift of -0.03 s would give -0.02 s
    // if it were not held at 0. The comparison is true just when the result is 0 or more.
    EXPECT_EQ(a.shifted(0, 0.01), std::max(0.0, a.shifted(0, 0.01))) << "never below 0";
}

}  // namespace
