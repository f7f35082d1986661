// Buttons, touches, keys and the canvas layout.
#include <functional>

#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_painter.hpp"
#include "tests/present/support.hpp"

namespace eng::test {
namespace {

// A at the centre (540..740 x 310..410), B overlapping its right part (690..890), B drawn later.
const char* kButtons = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
  {"id": "arg", "name": "Arg"},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "children": [
      {"id": "a", "name": "A", "components": [
        {"type": "UiRect", "size": [200, 100]},
        {"type": "Button", "target": "@probe", "method": "Probe.HitWith", "argument": "@arg",
         "key": "Left"}]},
      {"id": "b", "name": "B", "position": [150, 0], "components": [
        {"type": "UiRect", "size": [200, 100]},
        {"type": "Button", "target": "@probe", "method": "Hit"}]}
    ]}
  ]}
]})";

// GoogleTest builds a new fixture, and with it a new Stage, for each test, so a changed button or
// a finger left down cannot reach the next test. Positions are in the 1280x720 reference space,
// whose centre is (640, 360).
class Buttons : public ::testing::Test {
  protected:
    Stage stage;
    // The table test below calls this again between cases; loading the scene anew is what undoes
    // the objects a case hid or the buttons it switched off.
    void SetUp() override { stage.load(kButtons); }
    // Looks the Probe up on each use and keeps no reference, because SetUp may load the scene
    // again in the middle of a test.
    std::vector<std::string>& calls() { return stage.get<Probe>("probe").calls; }
    // Input is queued and takes effect while frames run, so without the frames the recorded calls
    // would still be empty when the test reads them.
    void touch(Vec2 at) {
        stage.platform.input().tap(at);
        stage.frames(2);
    }
};

struct PressCase {
    const char* name;
    // Runs after the scene is loaded and before the touch, so it can change the state the touch
    // will meet.
    std::function<void(Stage&)> setup;
    Vec2 at;
    // The full list of recorded calls in order; an empty list means that the touch must press
    // nothing.
    std::vector<std::string> expected;
};

TEST_F(Buttons, APressReachesOnlyTheTopmostShownInteractableButtonUnderIt) {
    // x = 600 lies in A alone, 720 lies in the overlap 690..740, and 539 is one pixel left of A's
    // edge at 540. Hiding B takes it out of the way, so the touch at 720 reaches A; making B not
    // interactable leaves it in the way, so the same touch reaches neither.
    const std::vector<PressCase> cases = {
        {"inside A", [](Stage&) {}, {600, 360}, {"HitWith Arg"}},
        {"where B covers A", [](Stage&) {}, {720, 360}, {"Hit"}},
        {"outside both", [](Stage&) {}, {100, 100}, {}},
        {"just past A's left edge", [](Stage&) {}, {539, 360}, {}},
        {"A hidden", [](Stage& s) { s.at("@a").set_shown(false); }, {600, 360}, {}},
        {"the panel hidden", [](Stage& s) { s.at("@panel").set_shown(false); }, {600, 360}, {}},
        {"A not interactable",
         [](Stage& s) { s.get<Button>("@a").set_interactable(false); },
         {600, 360},
         {}},
        {"B hidden uncovers A",
         [](Stage& s) { s.at("@b").set_shown(false); },
         {720, 360},
         {"HitWith Arg"}},
        {"B not interactable still covers A",
         [](Stage& s) { s.get<Button>("@b").set_interactable(false); },
         {720, 360},
         {}},
        {"A's button switched off",
         [](Stage& s) { s.get<Button>("@a").set_enabled(false); },
         {600, 360},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        calls().clear();
        c.setup(stage);
        touch(c.at);
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(Buttons, AnImageOverAButtonBlocksItUnlessItLetsTouchesThrough) {
    // The cover hangs directly under the canvas and is created after the panel, which puts it in
    // front of both buttons.
    Object& cover = stage.runtime.create_object("Cover", &stage.at("@canvas"));
    cover.add<Image>().picture = "white_box";
    stage.runtime.awaken(*cover.get<Image>());
    touch({600, 360});
    EXPECT_TRUE(calls().empty());
    // Nothing else changes between the two touches, so the different result can come only from
    // this flag.
    cover.get<Image>()->raycast_target = false;
    touch({600, 360});
    EXPECT_EQ(calls(), std::vector<std::string>{"HitWith Arg"});
}

TEST_F(Buttons, APressWaitsForTheNextFrameAndHoldsThePressedLookUntilLifted) {
    auto& input = stage.platform.input();
    input.touch_down({600, 360});
    EXPECT_TRUE(calls().empty());
    // touch_down just queues the finger: until a frame runs, neither the button nor the touch
    // count knows of it.
    EXPECT_EQ(input.touch_count(), 0);
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch_position(0), (Vec2{600, 360}));
    EXPECT_TRUE(stage.get<Button>("@a").held());
    // (10, 20) is far outside A. The finger stays down, so the moves change its reported position
    // but give no second press.
    input.touch_move({10, 20});
    stage.frames(3);
    EXPECT_EQ(calls().size(), 1u) << "holding or moving presses nothing more";
    EXPECT_EQ(input.touch_position(0), (Vec2{10, 20}));
    input.touch_up();
    stage.frames(1);
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(stage.get<Button>("@a").held());
}

// touch_at means down when no finger is down and move when one is. A press belongs to the moment
// of going down, so sliding from A to x = 800, which lies in B alone, gives no call.
TEST_F(Buttons, TouchingAgainWithAFingerDownMovesItAndPressesNothingMore) {
    auto& input = stage.platform.input();
    input.touch_at({600, 360});
    input.touch_at({610, 360});  // already down once the first is applied
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(input.touch_position(0), (Vec2{610, 360}));
    input.touch_at({800, 360});
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u) << "sliding onto B does not press it";
    // The lift and the new touch are queued before the same frame and must be applied in that
    // order; if the two were merged into a move, B would not be pressed.
    input.touch_up();
    input.touch_at({800, 360});
    stage.frames(1);
    EXPECT_EQ(calls().back(), "Hit") << "lifted, then down again: a new press";
}

TEST_F(Buttons, AKeyPressesTheButtonThatNamesItWhileATouchThereWould) {
    auto& input = stage.platform.input();
    // The button names its key "Left", so this lower-case spelling also shows that case does not
    // matter.
    input.press_key("left");
    stage.frames(1);
    EXPECT_EQ(calls(), std::vector<std::string>{"HitWith Arg"});
    input.press_key("Right");
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u) << "no button has that key";
    stage.get<Button>("@a").set_interactable(false);
    input.press_key("Left");
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u);
    // Made interactable again before the panel is hidden, so that the hidden parent alone accounts
    // for the last key press doing nothing.
    stage.get<Button>("@a").set_interactable(true);
    stage.at("@panel").set_shown(false);
    input.press_key("Left");
    stage.frames(1);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Buttons, AButtonCanAnswerSeveralKeys) {
    auto& input = stage.platform.input();
    stage.get<Button>("@a").key = "Escape|Return";
    struct Case {
        const char* key;
        // The running total after this key, not the calls of this key alone, since the scene is
        // not reloaded between cases.
        std::size_t calls;
    };
    // "Escape" and "return" each match one name between the bars and raise the total to 1 and then
    // 2. The whole string, the prefix "Esc" and the empty key match no single name, so the total
    // stays at 2.
    for (Case c : {Case{"Escape", 1}, Case{"return", 2}, Case{"Escape|Return", 2}, Case{"Esc", 2},
                   Case{"", 2}}) {
        SCOPED_TRACE(c.key);
        input.press_key(c.key);
        stage.frames(1);
        EXPECT_EQ(calls().size(), c.calls);
    }
}

TEST_F(Buttons, PressingAnObjectTapsItsCentreOnlyWhenThatReachesIt) {
    auto& input = stage.platform.input();
    // B's centre is at x = 640 + 150 = 790, right of A's edge at 740, so nothing competes for the
    // tap.
    EXPECT_TRUE(input.press_button(stage.at("@b")));
    stage.frames(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Hit"});
    stage.at("@a").set_local_position({150, 0, 0});  // now under B, centre and all
    EXPECT_FALSE(input.press_button(stage.at("@a")));
    stage.at("@b").set_shown(false);
    // A hidden object is refused as well, so false covers being covered, being hidden and not
    // being part of the UI.
    EXPECT_FALSE(input.press_button(stage.at("@b")));
    EXPECT_FALSE(input.press_button(stage.at("@probe"))) << "not a UI object";
}

TEST(ButtonLook, DimmedOnlyWhenOffAndMeantToBe) {
    struct Case {
        bool interactable, held, dimmed_when_off;
        Color look;
    };
    // The default Color stands for the untinted look; the other two are exact values that
    // button_look must return.
    const Color full{}, held{0.8f, 0.8f, 0.8f, 1.0f}, dimmed{0.55f, 0.55f, 0.55f, 0.6f};
    // Held gives the held look whatever dimmed_when_off says. When interactable is false,
    // dimmed_when_off chooses between the dimmed and the full look.
    for (const Case& c : {Case{true, false, true, full}, Case{true, true, true, held},
                          Case{false, false, true, dimmed}, Case{false, false, false, full},
                          Case{true, true, false, held}}) {
        Button b;
        b.interactable = c.interactable;
        b.set_held(c.held);
        b.dimmed_when_off = c.dimmed_when_off;
        EXPECT_EQ(button_look(&b), c.look)
            << c.interactable << " " << c.held << " " << c.dimmed_when_off;
    }
    // Null is a valid argument and gives the full look, so a caller need not have a button at all.
    EXPECT_EQ(button_look(nullptr), full);
}

TEST_F(Buttons, AMissingOperationIsLoggedAndCallsNothing) {
    stage.get<Button>("@a").method = "Probe.Nope";
    touch({600, 360});
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(stage.runtime.log().contains("has no operation 'Probe.Nope'", LogLevel::Error));
    // x = 800 lies in B alone, so this second touch tests the null target without meeting A's bad
    // method again.
    stage.get<Button>("@b").target = nullptr;
    touch({800, 360});
    EXPECT_TRUE(stage.runtime.log().contains("has no target", LogLevel::Error));
}

// A corner button (top right, 16 px in), a centred panel and a bottom-stretched bar.
const char* kCorners = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "corner", "name": "Corner", "position": [-16, 16], "components": [
      {"type": "UiRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
       "size": [120, 120]},
      {"type": "Button", "target": "@probe", "method": "Hit"}]},
    {"id": "card", "name": "Card", "components": [{"type": "UiRect", "size": [400, 300]}]},
    {"id": "bar", "name": "Bar", "components": [
      {"type": "UiRect", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
       "size": [0, 90]}]}
  ]}
]})";

TEST(Anchors, KeepACornerButtonInItsCornerOnEveryWindowShape) {
    Stage stage;
    stage.load(kCorners);
    struct Shape {
        const char* name;
        Vec2 window;
    };
    // One scene serves all four shapes; the layout and the input's map are made again for each,
    // and nothing in the scene changes.
    for (Shape s : {Shape{"16:9", {1920, 1080}}, Shape{"4:3", {1024, 768}},
                    Shape{"21:9", {2520, 1080}}, Shape{"reference", {1280, 720}}}) {
        SCOPED_TRACE(s.name);
        ScreenMap map(s.window, {1280, 720});
        CanvasLayout layout;
        layout.build(stage.runtime, map);
        // Window pixels per reference pixel. At 1920x1080 it is 1.5, so the 16 px margin becomes
        // 24, the 120 px button becomes 180, and its right edge is expected at 1920 - 24 = 1896.
        const float k = map.scale();
        // The layout works in reference units, so both corners go through the map before they are
        // compared with window sizes.
        auto window_rect = [&](const char* key) {
            const UiNode* n = layout.find(stage.at(key));
            EXPECT_NE(n, nullptr);
            return ScreenRect{map.to_window(n->rect.min), map.to_window(n->rect.max)};
        };
        ScreenRect corner = window_rect("@corner");
        EXPECT_NEAR(corner.max.x, s.window.x - 16 * k, 0.01f);
        EXPECT_NEAR(corner.min.y, 16 * k, 0.01f);
        EXPECT_NEAR(corner.size().x, 120 * k, 0.01f);
        EXPECT_NEAR(corner.size().y, 120 * k, 0.01f);
        ScreenRect card = window_rect("@card");
        EXPECT_NEAR(card.centre().x, s.window.x / 2, 0.01f);
        EXPECT_NEAR(card.centre().y, s.window.y / 2, 0.01f);
        // Its anchors span 0..1 in x and its own width is 0, so the bar takes the full window
        // width; the pivot at y = 1 rests it on the bottom edge.
        ScreenRect bar = window_rect("@bar");
        EXPECT_NEAR(bar.min.x, 0, 0.01f);
        EXPECT_NEAR(bar.max.x, s.window.x, 0.01f);
        EXPECT_NEAR(bar.max.y, s.window.y, 0.01f);

        // A finger near the window's top-right corner presses it.
        auto& input = stage.platform.input();
        // The input must use the same map as the layout above, or the tap would be tested against
        // rectangles of another window shape.
        input.set_screen(map);
        // The Probe lives on from shape to shape, so the count must start from zero each time.
        stage.get<Probe>("@probe").calls.clear();
        // 30 reference pixels in from both edges is inside the button, which covers 16..136 from
        // the right and from the top.
        input.tap(map.to_reference({s.window.x - 30 * k, 30 * k}));
        stage.frames(2);
        EXPECT_EQ(stage.get<Probe>("@probe").calls.size(), 1u);
    }
}

TEST(Anchors, AChildScalesWithItsParentAboutThePivot) {
    Stage stage;
    stage.load(R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "parent", "scale": [2, 2], "components": [{"type": "UiRect", "size": [100, 100]}],
       "children": [{"id": "child", "position": [25, 0],
                     "components": [{"type": "UiRect", "size": [10, 10]}]}]}]}]})");
    CanvasLayout layout;
    // Window and reference size are equal, so the rectangles can be compared directly with
    // reference numbers.
    layout.build(stage.runtime, ScreenMap({1280, 720}, {1280, 720}));
    const UiNode* parent = layout.find(stage.at("@parent"));
    const UiNode* child = layout.find(stage.at("@child"));
    ASSERT_TRUE(parent && child);
    EXPECT_NEAR(parent->rect.size().x, 200, 0.01f);
    EXPECT_NEAR(child->rect.size().x, 20, 0.01f);
    // The child's offset is scaled along with its size: 25 * 2 = 50 right of the parent's centre
    // at 640, and a width of 10 * 2 = 20.
    EXPECT_NEAR(child->rect.centre().x, 640 + 50, 0.01f);
    EXPECT_NEAR(child->scale, 2, 0.001f);
}

TEST(CameraMapping, ScreenAndWorldRoundTrip) {
    Stage stage;
    stage.load(R"({"objects": [
      {"id": "other", "position": [100, 100], "components": [{"type": "Camera", "size": 1}]},
      {"id": "cam", "tag": "MainCamera", "position": [2, 1],
       "components": [{"type": "Camera", "size": 5}]}]})");
    // The untagged camera comes first in the scene, so taking the first one found would fail here.
    Camera* cam = Camera::main(stage.runtime);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(&cam->object(), &stage.at("@cam")) << "the tagged camera, not the first";
    EXPECT_EQ(cam->world_to_screen({2, 1, 0}), (Vec3{640, 360, 0}));
    // Size 5 is half the view height, so the top edge is at 1 + 5 = 6. Half the width is 5 * 16 /
    // 9, about 8.89, which puts the left edge near 2 - 8.89 = -6.89.
    Vec3 top_left = cam->screen_to_world({0, 0, 0});
    EXPECT_NEAR(top_left.x, 2 - 5 * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(top_left.y, 6, 1e-4f);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1280, 720, 0}, Vec3{13.5f, 611.25f, 3}}) {
        Vec3 back = cam->world_to_screen(cam->screen_to_world(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        // z passes through both ways unchanged, which is why it is compared exactly while x and y
        // get a tolerance.
        EXPECT_EQ(back.z, p.z);
    }
    // With no camera tagged, main falls back to another one instead of returning null.
    stage.at("@cam").set_tag("Untagged");
    EXPECT_EQ(&Camera::main(stage.runtime)->object(), &stage.at("@other"));
}

}  // namespace
}  // namespace eng::test
