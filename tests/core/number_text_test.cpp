/*
 * Pins how numbers become text and text becomes numbers, with one table of texts that are either
 * read or refused and one of values whose written form must match exactly and read back unchanged.
 */
#include "engine/core/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char* text;
    bool ok;
    double value;
};

TEST(NumberText, ReadsWholeDecimalTextsOnly) {
    const Case cases[] = {
        {"1.5", true, 1.5},  {"-2", true, -2.0}, {"1e3", true, 1000.0}, {"0", true, 0.0},
        {".25", true, 0.25}, {"", false, 0},     {" 1", false, 0},      {"1 ", false, 0},
        {"+1", false, 0},    {"1.5x", false, 0}, {"0x10", false, 0},    {"-0x1p3", false, 0},
        {"1e999", false, 0}, {"abc", false, 0},  {"-", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<double> v = eng::parse_double(c.text);
        ASSERT_EQ(v.has_value(), c.ok);
        // In refused rows the value is only a filler and is not compared.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
    // The word inf is accepted, while 1e999 in the table overflows and is refused instead of
    // turning into infinity.
    EXPECT_TRUE(std::isinf(*eng::parse_double("inf")));
}

}  // namespace

namespace {

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},           {30.0, "30"},          {0.1, "0.1"},
        {-2.5, "-2.5"},       {100.0, "100"},        {1e5, "1e+05"},
        {1e20, "1e+20"},      {-2.5e-7, "-2.5e-07"}, {1.0 / 3.0, "0.3333333333333333"},
        {123456.0, "123456"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(eng::format_double(value), text);
        // Exact equality, not a tolerance: a text one digit too short for 1.0 / 3.0 would fail
        // here.
        EXPECT_EQ(*eng::parse_double(eng::format_double(value)), value);
    }
}

}  // namespace
