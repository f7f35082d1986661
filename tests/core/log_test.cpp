// The log keeps a bounded tail of what was written, and readers find their place by line count.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

TEST(LogTest, KeepsTheNewestLinesAndCountsEveryOne) {
    eng::Log log;
    const std::size_t total = eng::Log::kLimit * 2 + 5;
    for (std::size_t i = 0; i < total; ++i) log.info(std::to_string(i));
    EXPECT_LE(log.entries().size(), eng::Log::kLimit);
    EXPECT_EQ(log.written(), total);
    EXPECT_EQ(log.entries().back().text, std::to_string(total - 1));
    // A reader that last looked 3 lines ago sees exactly those 3.
    std::size_t from = log.index_of(total - 3);
    ASSERT_EQ(log.entries().size() - from, 3u);
    EXPECT_EQ(log.entries()[from].text, std::to_string(total - 3));
    // One whose place was dropped sees all that is kept.
    EXPECT_EQ(log.index_of(0), 0u);
}

}  // namespace
