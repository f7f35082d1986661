// The game's command line: what it takes, and what it refuses with a message.
#include "apps/saltarin/options.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

struct Refused {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class RefusedOptionsTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedOptionsTest, IsRefusedWithAMessage) {
    Options options;
    std::string error = parse_options(GetParam().args, options);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// An empty value must not quietly stand for the default: "--store ''" would be the player's
// own progress, "--scene ''" the start scene.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionsTest,
    ::testing::Values(Refused{"EmptyStore", {"--store", ""}, "--store needs a path"},
                      Refused{"EmptyScene", {"--scene", ""}, "--scene needs a scene name"},
                      Refused{"EmptyScript", {"--headless", "--script", ""}, "--script needs"},
                      Refused{"MissingValue", {"--data"}, "--data needs a folder"},
                      Refused{"NegativeFrames", {"--frames", "-3"}, "--frames needs"},
                      Refused{"ZeroFrameTime", {"--dt", "0"}, "--dt needs"},
                      Refused{"Unknown", {"--fly"}, "unknown argument '--fly'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsTest, TakesEveryValueAsGiven) {
    Options o;
    ASSERT_EQ(parse_options({"--headless", "--scene", "2", "--store", "/tmp/p.db", "--frames", "7",
                             "--dt", "0.02", "--seed", "42", "--dump"},
                            o),
              "");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.dump);
    EXPECT_EQ(o.scene, "2");
    EXPECT_EQ(o.store, "/tmp/p.db");
    EXPECT_EQ(o.frames, 7);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 42u);
}

}  // namespace
}  // namespace app
