// The keyboard focus: which buttons it can rest on, where Tab and the arrows take it, what
// Return presses, when it is lost, and the ring that shows it.
#include <optional>

#include "engine/input/focus.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/ui/button.hpp"
#include "tests/present/support.hpp"

namespace eng::test {
namespace {

// A grid of 200x100 buttons 200 px apart around the centre (640, 360):
//   a  b  c        row y 260
//   d  e  f        row y 460; e is not interactable
//   g     ok       row y 610; g lies under an image that catches touches, ok is bound to Return
// and a hidden button at the centre. Every button records its own name.
const char* kGrid = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "a", "name": "a", "position": [-200, -100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@a"}]},
    {"id": "b", "name": "b", "position": [0, -100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@b"}]},
    {"id": "c", "name": "c", "position": [200, -100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@c"}]},
    {"id": "d", "name": "d", "position": [-200, 100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@d"}]},
    {"id": "e", "name": "e", "position": [0, 100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@e",
       "interactable": false}]},
    {"id": "f", "name": "f", "position": [200, 100], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@f"}]},
    {"id": "hidden", "name": "hidden", "shown": false, "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@hidden"}]},
    {"id": "g", "name": "g", "position": [-200, 250], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@g"}]},
    {"id": "cover", "name": "cover", "position": [-200, 250], "components": [
      {"type": "UiRect", "size": [240, 120]}, {"type": "Image", "picture": "panel_dim"}]},
    {"id": "ok", "name": "ok", "position": [200, 250], "components": [{"type": "UiRect", "size": [200, 100]},
      {"type": "Button", "target": "@probe", "method": "HitWith", "argument": "@ok", "key": "Return"}]}
  ]}
]})";

class Focus : public ::testing::Test {
  protected:
    Stage stage;
    InputSystem& input() { return stage.platform.input(); }
    void SetUp() override { stage.load(kGrid); }
    // Gives the focused button's name, or "none" when focused() returns null, so that checks
    // compare plain strings.
    std::string focus() {
        Button* b = input().focused();
        return b ? b->object().name() : "none";
    }
    // Looks the Probe up on each call, which matters where a test loads the scene again and so
    // gets a new Probe.
    std::vector<std::string>& calls() { return stage.get<Probe>("probe").calls; }
    // Puts the focus on a button by stepping Tab until it gets there.
    void focus_on(const std::string& name) {
        // Tab goes round six buttons, so ten steps are enough to reach one from anywhere. The
        // limit stops an endless loop when the name cannot take the focus.
        for (int i = 0; i < 10 && focus() != name; ++i) input().key_now("Tab");
        ASSERT_EQ(focus(), name);
    }
};

TEST_F(Focus, TabGoesRoundTheButtonsATouchCouldPressInLayoutOrder) {
    std::vector<std::string> seen;
    // Seven presses for six reachable buttons: the seventh shows the wrap from ok back to a.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(input().key_now("Tab"));
        seen.push_back(focus());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "f", "ok", "a"}))
        << "not the hidden one, not the one that cannot be pressed, not the covered one";
    EXPECT_TRUE(calls().empty()) << "moving the focus presses nothing";
}

TEST_F(Focus, AnArrowGoesToTheNearestButtonOnThatSideAndStaysAtTheEdge) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // Centres explain the less obvious rows. From d, Right passes over e, which cannot be pressed,
    // to f. From b, Down finds d and f equally far, 200 px across and 200 down, and d comes first
    // in the layout. From ok at (840, 610), b is about 403 px away and d about 427, yet Left picks
    // d, so lying near the arrow's line counts, not just distance.
    const Case cases[] = {
        {"a", "Right", "b"}, {"c", "Down", "f"}, {"f", "Up", "c"},    {"d", "Right", "f"},
        {"a", "Left", "a"},  {"a", "Up", "a"},   {"f", "Down", "ok"}, {"ok", "Left", "d"},
        {"b", "Down", "d"},  {"f", "Left", "d"},
    };
    for (const Case& c : cases) {
        focus_on(c.from);
        input().key_now(c.key);
        EXPECT_EQ(focus(), c.to) << c.from << " " << c.key;
    }
}

TEST_F(Focus, TheFirstArrowFocusesTheFirstButton) {
    EXPECT_EQ(focus(), "none");
    // With no focus there is nothing to measure from, so the direction is ignored and the first
    // button in layout order is taken.
    input().key_now("Down");
    EXPECT_EQ(focus(), "a");
}

TEST_F(Focus, ReturnPressesTheFocusedButtonBeforeTheOneBoundToReturn) {
    input().key_now("Return");
    EXPECT_EQ(calls(), std::vector<std::string>{"HitWith ok"}) << "no focus: the bound button";
    // Once c has the focus, Return goes to it even though ok is still bound to that key.
    focus_on("c");
    input().press_key("return");  // queued like a real key: it acts at the next frame
    stage.frames(1);
    EXPECT_EQ(calls().back(), "HitWith c");
    input().key_now("Keypad Enter");
    EXPECT_EQ(calls().back(), "HitWith c");
}

TEST_F(Focus, IsLostWhenItsButtonCannotBePressedAnyMoreOrATouchComes) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"hidden", [](Stage& s) { s.at("@b").set_shown(false); }},
        {"not interactable", [](Stage& s) { s.get<Button>("@b").set_interactable(false); }},
        {"covered",
         [](Stage& s) {
             // Moves the 240x120 image onto b's centre, where it hides the whole 200x100 button
             // from touches. That is the same state that keeps g out of the Tab order.
             s.at("@cover").set_local_position({0, -100, 0});
         }},
        {"touched",
         [](Stage& s) {
             // The point lies clear of the buttons, the nearest of which, a, spans x 340..540 and
             // y 210..310. The focus must go because a touch came, not because something was
             // pressed.
             s.platform.input().tap({100, 100});
             s.frames(2);
         }},
    };
    for (const Case& c : cases) {
        // Loads the scene afresh, since each case changes it in a way that would spoil the next
        // one.
        stage.load(kGrid);
        focus_on("b");
        c.change(stage);
        // In the first three cases no frame runs after the change, so asking for the focus must
        // itself notice that the button can no longer be pressed.
        EXPECT_EQ(focus(), "none") << c.name;
        input().key_now("Return");
        EXPECT_EQ(calls().back(), "HitWith ok") << c.name << ": Return goes to its own button";
        input().key_now("Tab");
        // b came second, so a remembered position would lead on to c; getting a shows that the old
        // place is forgotten.
        EXPECT_EQ(focus(), "a") << c.name << ": the next move starts again from the first";
    }
}

TEST_F(Focus, ABoundKeyKeepsItsButtonAndAKeyWithNoUseDoesNothing) {
    stage.get<Button>("@d").key = "Right";
    EXPECT_TRUE(input().key_now("Right"));
    // The binding wins over the arrow's usual meaning: d is pressed, and the focus that a free
    // Right would have given to the first button stays at none.
    EXPECT_EQ(calls(), std::vector<std::string>{"HitWith d"});
    EXPECT_EQ(focus(), "none");
    // The result tells the caller whether the key found a use; F7 is neither bound nor a focus
    // key.
    EXPECT_FALSE(input().key_now("F7"));
}

TEST_F(Focus, NothingToFocusLeavesNoFocus) {
    // Hiding the canvas takes its buttons out of view with it, so Tab has nowhere to go and
    // reports the key as unused.
    stage.at("@canvas").set_shown(false);
    EXPECT_FALSE(input().key_now("Tab"));
    EXPECT_EQ(focus(), "none");
    EXPECT_TRUE(focusable_buttons(CanvasLayout{}).empty());
}

TEST_F(Focus, TheFocusedButtonWearsARing) {
    OffscreenRenderer target(1280, 720, stage.runtime.log());
    ASSERT_TRUE(target.ok());
    auto ring_pixel = [&] {
        // Clears to black first, so the second reading cannot pick up pixels left by the first.
        target.renderer().clear({0, 0, 0, 1});
        // The map joins two equal sizes, so a layout coordinate is also the pixel coordinate in
        // the target.
        stage.platform.draw(target.renderer(), ScreenMap({1280, 720}, {1280, 720}));
        auto px = target.read_pixels();
        // 6 px above the middle of b's top edge (b: 540..740 x 210..310), inside the ring.
        std::size_t at = (std::size_t(210 - 6) * 1280 + 640) * 4;
        // Pixels are four bytes each, row after row. Row 204, column 640 starts at (204 * 1280 +
        // 640) * 4 = 1047040, and the three bytes from there are red, green and blue.
        return std::array<int, 3>{px[at], px[at + 1], px[at + 2]};
    };
    // Read before the focus is set, this proves that the spot is dark by itself and that the later
    // yellow comes from the ring.
    std::array<int, 3> plain = ring_pixel();
    EXPECT_LT(plain[0], 100) << "no focus, no ring";
    focus_on("b");
    std::array<int, 3> ring = ring_pixel();
    // Limits rather than exact values: strong red and green with little blue is yellow, with some
    // room for the ring's exact shade.
    EXPECT_GT(ring[0], 200);
    EXPECT_GT(ring[1], 180);
    EXPECT_LT(ring[2], 80) << "a bright yellow frame";
}

}  // namespace
}  // namespace eng::test
