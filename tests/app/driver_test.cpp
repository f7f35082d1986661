// Scripts of the headless driver: hostile ones are refused with a message, never narrowed,
// never an abort.
#include "apps/saltarin/driver.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/runtime.hpp"
#include "game/session.hpp"

namespace app {
namespace {

// A row holds the script as JSON text and a fragment that the error must contain; the wording
// around the fragment is free.
struct BadScript {
    const char* name;
    const char* script;
    const char* message;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// The session is booted for real, then the driver must refuse the script as a whole: false, a
// message, no frame played and nothing stored.
TEST_P(BadScriptTest, IsRefusedWithAMessage) {
    eng::RuntimeConfig config;
    config.data_dir = SALTARIN_DATA_DIR;
    game::Session session(config);
    ASSERT_TRUE(session.boot("1"));
    std::ostringstream out;
    Driver driver(session.runtime(), 1.0f / 60.0f, {}, out);
    std::string error;
    EXPECT_FALSE(driver.run(eng::Json::parse(GetParam().script), error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(session.runtime().frame_count(), 0u) << "nothing was played";
    // Matters for the stored-value row: 3000000000 is above 2147483647, and narrowed to 32 bits it
    // would become -1294967296. Not even such a value may reach the store.
    EXPECT_FALSE(session.runtime().store().has("Monedas"));
}

// The numeric rows sit past what their types or uses can hold: 99999999999 does not fit an int,
// and 1e39 is above the largest float, about 3.4e38. A wait of 1e10 seconds does fit a float, but
// at 60 frames a second it would be 6e11 frames.
INSTANTIATE_TEST_SUITE_P(
    Driver, BadScriptTest,
    ::testing::Values(
        BadScript{"FramesBeyondAnInt", R"([{"frames": 99999999999}])", "frames is a whole number"},
        BadScript{"NegativeFrames", R"([{"frames": -1}])", "frames is a whole number"},
        BadScript{"FractionOfFrames", R"([{"frames": 1.5}])", "frames is a whole number"},
        BadScript{"EndlessWait", R"([{"wait": 1e10}])", "wait is a number of seconds"},
        BadScript{"TextWait", R"([{"wait": "soon"}])", "wait is a number of seconds"},
        BadScript{"TextTouch", R"([{"touch": ["a", "b"]}])", "touch is [x, y]"},
        BadScript{"ShortTouch", R"([{"touch": [1]}])", "touch is [x, y]"},
        BadScript{"StoredValueBeyondAnInt", R"([{"store": {"Monedas": 3000000000}}])",
                  "32-bit whole numbers"},
        BadScript{"HugeTimeScale", R"([{"time_scale": 1e30}])", "time_scale is a number"},
        BadScript{"TextVectorArgument",
                  R"([{"call": "ball", "op": "MovimientoBola.MoverBola", "arg": ["a", "b"]}])",
                  "does not fit its type"},
        BadScript{"FloatArgumentBeyondAFloat",
                  R"([{"call": "ball", "op": "MovimientoBola.SubirVelocidadMax", "arg": 1e39}])",
                  "does not fit its type"},
        BadScript{
            "DeepNesting",
            R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{"frames": 1}]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
            "nests deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same refusal as the DeepNesting row, at 200000 levels instead of a few dozen. The session is
// never booted, so the depth must be checked before the script needs a scene.
TEST(DriverTest, AHugeScriptNestingIsRefusedWithoutRecursing) {
    // Deep enough to overflow the stack of anything that walks it recursively.
    std::string text = std::string(200000, '[') + std::string(200000, ']');
    // Parsing this text and destroying the result at the end of the test also pass through the
    // full depth, so recursion in either would crash the test as well.
    eng::Json script = eng::Json::parse(text);
    eng::RuntimeConfig config;
    config.data_dir = SALTARIN_DATA_DIR;
    game::Session session(config);
    std::ostringstream out;
    Driver driver(session.runtime(), 1.0f / 60.0f, {}, out);
    std::string error;
    EXPECT_FALSE(driver.run(script, error));
    EXPECT_NE(error.find("nests deeper than"), std::string::npos);
}

}  // namespace
}  // namespace app
