// The simulated ads' settings from flags and variables: what each sets, that flags win over
// variables, and that a bad value is refused with its name.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "apps/saltarin/options.hpp"

namespace {

// One row of the flag table: the arguments handed to the parser, and a predicate that must hold on
// the ads settings that come out.
struct FlagCase {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const game::AdsSettings&)> holds;
    // GoogleTest finds this friend by argument-dependent lookup when it prints a parameter;
    // without it a failing row would show as raw bytes of the struct.
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

class AdsFlagTest : public ::testing::TestWithParam<FlagCase> {};

// Every row parses into fresh options, so its predicate sees the defaults plus that row's flags
// alone. An empty string from the parser means success; any error text stops the test before the
// predicate runs.
TEST_P(AdsFlagTest, SetsItsSetting) {
    app::Options o;
    ASSERT_EQ(app::parse_options(GetParam().args, o), "");
    EXPECT_TRUE(GetParam().holds(o.ads));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, AdsFlagTest,
    ::testing::Values(
        FlagCase{"Defaults",
                 {},
                 [](const auto& s) {
                     // With no arguments, the close time must be negative, which keeps it apart
                     // from any real time, zero included.
                     return s.ad_unit_id == game::AdsSettings::kDefaultAdUnitId &&
                            s.simulated.fail_loads == 0 && !s.simulated.no_fill &&
                            !s.simulated.fail_open && s.simulated.close_after < 0.0f;
                 }},
        FlagCase{"Unit",
                 {"--ads-unit", "abc/123"},
                 [](const auto& s) { return s.ad_unit_id == "abc/123"; }},
        FlagCase{"FailSome",
                 {"--ads-fail-loads", "3"},
                 [](const auto& s) { return s.simulated.fail_loads == 3; }},
        FlagCase{"FailAll",
                 {"--ads-fail-loads", "all"},
                 [](const auto& s) { return s.simulated.fail_loads < 0; }},
        FlagCase{"NoFill", {"--ads-no-fill"}, [](const auto& s) { return s.simulated.no_fill; }},
        FlagCase{
            "FailOpen", {"--ads-fail-open"}, [](const auto& s) { return s.simulated.fail_open; }},
        FlagCase{"FailInit",
                 {"--ads-fail-init", "2"},
                 [](const auto& s) { return s.simulated.fail_init == 2; }},
        FlagCase{"Lengths",
                 {"--ads-load-time", "0", "--ads-video-length", "1.5", "--ads-close-after", "0.5"},
                 [](const auto& s) {
                     // The exact comparisons hold because 0, 1.5 and 0.5 have exact binary forms.
                     // A load time of 0 is accepted here, while a video length of 0 is refused
                     // below.
                     return s.simulated.load_seconds == 0.0f && s.simulated.video_seconds == 1.5f &&
                            s.simulated.close_after == 0.5f;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Searching with rfind from position 0 can only match at the very start, so the result is 0 just
// when the error begins with the flag. An accepted bad value would return an empty error, hence
// npos, and fail here.
TEST(AdsOptionsTest, BadValuesAreRefusedByName) {
    // The first row spells out its type so that the element type of the list can be deduced; the
    // bare braces after it convert to that type.
    for (std::vector<std::string> args : {std::vector<std::string>{"--ads-fail-loads", "some"},
                                          {"--ads-fail-loads", "-2"},
                                          {"--ads-video-length", "0"},
                                          {"--ads-load-time", "-1"},
                                          {"--ads-unit", ""},
                                          {"--ads-close-after"}}) {
        app::Options o;
        std::string error = app::parse_options(args, o);
        EXPECT_EQ(error.rfind(args[0], 0), 0u) << args[0] << ": " << error;
    }
}

// Both sources write to the same options, variables first, so the flag's 3 replaces the variable's
// 2. The two settings without a flag must keep what the variables gave them.
TEST(AdsOptionsTest, VariablesApplyAndFlagsWin) {
    std::map<std::string, std::string> env = {{"SALTARIN_ADS_FAIL_LOADS", "all"},
                                              {"SALTARIN_ADS_FAIL_OPEN", "1"},
                                              {"SALTARIN_ADS_VIDEO_LENGTH", "2"}};
    // Answers like std::getenv: null for an unset name, otherwise a pointer into the map's string,
    // valid until that entry changes. The map is captured by reference, so later edits to it are
    // seen.
    auto get = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    app::Options o;
    ASSERT_EQ(app::apply_environment(get, o), "");
    ASSERT_EQ(app::parse_options({"--ads-video-length", "3"}, o), "");
    EXPECT_LT(o.ads.simulated.fail_loads, 0);
    EXPECT_TRUE(o.ads.simulated.fail_open);
    EXPECT_EQ(o.ads.simulated.video_seconds, 3.0f);

    // The three earlier variables are still set and were accepted above, so the refusal must name
    // this one.
    env["SALTARIN_ADS_NO_FILL"] = "perhaps";
    app::Options bad;
    EXPECT_EQ(app::apply_environment(get, bad).rfind("SALTARIN_ADS_NO_FILL", 0), 0u);
}

}  // namespace
