// Bad scene files are refused whole, with the file, the place in it and the reason, and the scene
// in play stays as it was.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

// One row of the table: a fixture scene with a single fault and what the log must say about it.
struct BadFile {
    const char* scene;
    const char* place;   // JSON pointer or line and column
    const char* reason;  // a fragment of the reason
};

// GoogleTest finds this by argument lookup and prints the scene name for a parameter, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.scene;
}

class BadScene : public CoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadScene, RefusedWithFilePlaceAndReason) {
    const BadFile& b = GetParam();
    // A good scene has to be in play first, so there is something to lose. Its own trace and log
    // lines are then cleared, so whatever is found below comes from the refused load.
    load("lifecycle");
    trace().clear();
    rt.log().clear();
    EXPECT_FALSE(rt.load_scene_now(b.scene));

    // One refusal gives exactly one entry. It is an ASSERT because front() on an empty list is
    // undefined.
    ASSERT_EQ(rt.log().entries().size(), 1u);
    const eng::LogEntry& entry = rt.log().entries().front();
    EXPECT_EQ(entry.level, eng::LogLevel::Error);
    std::string file = std::string("/scenes/") + b.scene + ".json: ";
    // Searched for, not compared whole, since the data directory comes before it. The closing ": "
    // makes the place exact: "/objects/1" does not match an error reported at
    // "/objects/1/template".
    EXPECT_NE(entry.text.find(file + b.place + ": "), std::string::npos) << entry.text;
    EXPECT_NE(entry.text.find(b.reason), std::string::npos) << entry.text;

    // Nothing of the bad file was built and nothing of the old scene went.
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(rt.scene_name(), "lifecycle");
    EXPECT_NE(rt.find("A"), nullptr);
    EXPECT_NE(rt.find_by_id("b"), nullptr);
    EXPECT_EQ(rt.find("X"), nullptr);
    // The old scene must still run, not merely be findable.
    rt.frame(0.02f);
    EXPECT_FALSE(events({"update"}).empty());

    // The same refusal when asked for at the end of a frame.
    rt.log().clear();
    // This call only files a request; the load is tried within the next frame. The log was cleared
    // so that the reason found afterwards can't be the one from the immediate load.
    rt.load_scene(b.scene);
    rt.frame(0.02f);
    EXPECT_EQ(rt.scene_name(), "lifecycle");
    EXPECT_TRUE(rt.log().contains(b.reason, eng::LogLevel::Error));
}

// Syntax and number overflow rows give a line and column, so reformatting those fixture files
// moves the expected place. The others give a JSON pointer. A bad list item is reported at the
// list, with its index from 0 in the reason: "two" is item 1. A fault inside a template is
// reported where the template is placed, and the reason carries the template's own file and
// pointer. The scene name doubles as the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScene,
    ::testing::Values(
        BadFile{"bad_syntax", "line 3, column 18", "syntax error"},
        BadFile{"bad_syntax_string", "line 2, column 75", "invalid string"},
        BadFile{"bad_empty", "line 1, column 1", "unexpected end of input"},
        BadFile{"bad_not_a_scene", "/", "\"objects\" list"},
        BadFile{"bad_no_objects", "/things", "unknown key"},
        BadFile{"bad_unknown_component", "/objects/0/components/1/type",
                "unknown component \"Nope\""},
        BadFile{"bad_unknown_field", "/objects/0/components/0/colour", "unknown field of Probe"},
        BadFile{"bad_unknown_key", "/objects/0/colour", "unknown key"},
        BadFile{"bad_text_for_float", "/objects/0/components/0/speed",
                "expected a number, got \"fast\""},
        BadFile{"bad_float_for_int", "/objects/0/components/0/count",
                "expected an integer, got 3.5"},
        BadFile{"bad_int_range", "/objects/0/components/0/count", "out of 32-bit range"},
        BadFile{"bad_number_overflow", "line 2, column 59", "number out of range: 1e999"},
        BadFile{"bad_text_for_bool", "/objects/0/components/0/flag", "expected true or false"},
        BadFile{"bad_vector", "/objects/0/components/0/offset", "expected a 2D vector"},
        BadFile{"bad_colour", "/objects/0/components/0/tint", "expected a colour"},
        BadFile{"bad_list_item", "/objects/0/components/0/numbers",
                "item 1: expected an integer, got \"two\""},
        BadFile{"bad_position", "/objects/0/position", "expected [x, y] or [x, y, z]"},
        BadFile{"bad_missing_id", "/objects/1/children/0/components/0/target",
                "reference to a missing id 'ghost'"},
        BadFile{"bad_missing_id_in_list", "/objects/0/components/0/targets",
                "item 1: reference to a missing id 'ghost'"},
        BadFile{"bad_reference_text", "/objects/0/components/0/target",
                "expected an object reference"},
        BadFile{"bad_component_ref", "/objects/1/components/0/partner",
                "object 'plain' has no Probe component"},
        BadFile{"bad_missing_template", "/objects/1/template", "Nowhere.json: no such template"},
        BadFile{"bad_template_field", "/objects/0/components/0/spawn",
                "Nowhere.json: no such template"},
        BadFile{"bad_self_template", "/objects/0/template", "template 'Loop' places itself"},
        BadFile{"bad_template_inside", "/objects/0/template",
                "Broken.json: /children/0/components/0/speed: expected a number"},
        BadFile{"bad_duplicate_id", "/objects/1/children/0", "id 'x' is used twice"},
        BadFile{"bad_duplicate_placement_id", "/objects/1", "id 'left/label' is used twice"},
        BadFile{"bad_override_id", "/objects/0/overrides/nope",
                "the template has no object with id 'nope'"},
        BadFile{"bad_override_value", "/objects/0/overrides/label/components/Probe/count",
                "expected an integer"},
        BadFile{"bad_override_field", "/objects/0/overrides/label/components/Probe/colour",
                "unknown field of Probe"}),
    [](const auto& info) { return std::string(info.param.scene); });

// A plain TEST_F on a parameterised fixture: it runs once, outside the table, and must not call
// GetParam().
TEST_F(BadScene, TextOfASceneIsCheckedAlike) {
    std::string error;
    auto desc = rt.loader().scene_from_text(R"({"objects": [{"name": 5}]})", "inline", error);
    EXPECT_FALSE(desc);
    // The label passed in stands where a file path would, and the whole message is compared.
    EXPECT_EQ(error, "inline: /objects/0/name: expected a text");
    error.clear();
    desc = rt.loader().scene_from_text(R"({"objects": [{"name": "Fine"}]})", "inline", error);
    ASSERT_TRUE(desc) << error;
    ASSERT_EQ(desc->roots.size(), 1u);
    EXPECT_EQ(desc->roots[0].name, "Fine");
}

TEST_F(BadScene, NamesTooLongForTheFileSystemReadAsMissing) {
    // 400 characters exceed the 255-byte file name limit common to file systems, where a lookup
    // can fail with an error instead of "not found". The letters themselves are allowed, so only
    // the length is at issue. As a scene name it also exceeds the 64-character limit.
    const std::string name(400, 'T');
    std::string error;
    EXPECT_FALSE(rt.loader().scene_from_text(R"({"objects": [{"template": ")" + name + R"("}]})",
                                             "long", error));
    EXPECT_NE(error.find("no such template"), std::string::npos) << error;
    EXPECT_FALSE(rt.scene_exists(name));
    EXPECT_FALSE(rt.load_scene_now(name));
    ASSERT_FALSE(rt.log().entries().empty());
    EXPECT_EQ(rt.log().entries().back().level, eng::LogLevel::Error);
}

TEST_F(BadScene, DeepNestingIsRefusedBeforeAnythingWalksIt) {
    // Deep enough to overflow the stack of a recursive reader.
    std::string text = R"({"objects": [)";
    // The first loop opens an object and its child list per level, the second closes both, and the
    // last "]}" closes the scene. The text is therefore valid JSON, and depth is the only ground
    // for refusing it: 20000 levels against a limit of 200.
    for (int i = 0; i < 20000; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < 20000; ++i) text += "]}";
    text += "]}";
    std::string error;
    EXPECT_FALSE(rt.loader().scene_from_text(text, "deep", error));
    EXPECT_EQ(error, "deep: nests deeper than 200 levels");
}

}  // namespace
}  // namespace coretest
