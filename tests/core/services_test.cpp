// The random generator and the log.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/runtime.hpp"

namespace {

// Each generator is drawn from in lockstep. The inequality compares whole sequences of 50, so
// single draws of seeds 42 and 43 may coincide without failing the test.
TEST(Random, SameSeedSameSequence) {
    eng::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.range(0, 1000));
        sb.push_back(b.range(0, 1000));
        sc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again must restart the sequence from its first value, even after 50 draws.
    a.seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.range(0, 1000), sa[i]);

    // The seed in the configuration has to reach each runtime's own generator.
    eng::Runtime r1(eng::RuntimeConfig{.data_dir = {}, .seed = 7}),
        r2(eng::RuntimeConfig{.data_dir = {}, .seed = 7});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r1.random().range(0, 100), r2.random().range(0, 100));
}

struct Range {
    std::int32_t min, max;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as, say, [-5,
// 5) instead of raw bytes.
void PrintTo(const Range& r, std::ostream* os) {
    *os << "[" << r.min << ", " << r.max << ")";
}

class RandomRange : public ::testing::TestWithParam<Range> {};

// Half open: every value from min up to but never including max turns up.
TEST_P(RandomRange, HalfOpenAndEveryValueReached) {
    const Range r = GetParam();
    // A fixed seed makes the outcome repeatable. The widest case, 1 to 40, has 39 values for 2000
    // draws, about 51 each.
    eng::Random random(1);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        std::int32_t v = random.range(r.min, r.max);
        ASSERT_GE(v, r.min);
        ASSERT_LT(v, r.max);
        seen.insert(v);
    }
    // The checks above keep each value inside the range, so a matching count means none was
    // missed: -5 to 5 must give 10 distinct values, 7 to 8 just one.
    EXPECT_EQ(seen.size(), std::size_t(r.max - r.min));
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomRange,
                         ::testing::Values(Range{0, 2}, Range{0, 3}, Range{-5, 5}, Range{7, 8},
                                           Range{1, 40}));

TEST(Random, EmptyOrExtremeRanges) {
    eng::Random random(3);
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which a signed 32-bit subtraction cannot hold. No lower
        // check is needed, as no int32 lies below INT32_MIN.
        std::int32_t v = random.range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
    EXPECT_EQ(random.range_float(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.range_float(3.0f, 1.0f), 3.0f);
    for (int i = 0; i < 100; ++i) {
        float f = random.range_float(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST(Log, LevelsAreKeptAndReadable) {
    eng::Log log;
    log.info("loaded level 3");
    log.warning("slow frame");
    log.error("scene 'x' not loaded");
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.entries()[1].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.entries()[2].level, eng::LogLevel::Error);
    EXPECT_EQ(log.entries()[2].text, "scene 'x' not loaded");
    EXPECT_TRUE(log.contains("level 3", eng::LogLevel::Info));
    // Text and level must both match: the same text is found under Info but not under Error.
    EXPECT_FALSE(log.contains("level 3", eng::LogLevel::Error));
    EXPECT_TRUE(log.contains("slow", eng::LogLevel::Warning));
    EXPECT_STREQ(eng::to_string(eng::LogLevel::Info), "info");
    EXPECT_STREQ(eng::to_string(eng::LogLevel::Warning), "warning");
    EXPECT_STREQ(eng::to_string(eng::LogLevel::Error), "error");
    log.clear();
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
