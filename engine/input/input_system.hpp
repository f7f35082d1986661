#pragma once
// Touches, mouse and keys. Input arrives at any time (from the window's events or injected by a
// headless driver or a test) and takes effect at the start of the next frame: fingers go down,
// move and lift, and a finger going down presses the topmost shown button under it (when that
// button is interactable); a key presses the button that names it in its `key` field. Keys no
// button names drive a keyboard focus: Tab and the arrows move it between the buttons a touch
// could press, Return (or the keypad's Enter) presses the focused one before any button bound
// to Return. A touch clears the focus. Positions are reference pixels (1280x720, top left,
// y down); the mouse acts as one finger.
//
//     eng::InputSystem input(runtime);
//     runtime.add_system(&input);
//     runtime.provide<eng::TouchScreen>(&input);
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"
#include "engine/input/touch_screen.hpp"
#include "engine/render/screen_map.hpp"
#include "engine/ui/layout.hpp"

namespace eng {

class Runtime;
class Object;
class Button;

class InputSystem : public System, public TouchScreen {
  public:
    static constexpr int kMouse = -1;  // the finger id of the mouse

    explicit InputSystem(Runtime& runtime);

    // The window's shape, for laying out the canvases the touches land on.
    void set_screen(const ScreenMap& screen) { screen_ = screen; }
    const ScreenMap& screen() const { return screen_; }

    // Injection, applied at the next frame's start, in order.
    void touch_down(Vec2 at, int finger = kMouse);
    void touch_move(Vec2 at, int finger = kMouse);
    void touch_up(int finger = kMouse);
    // Down, or a move when that finger is already down (counting input not yet applied).
    void touch_at(Vec2 at, int finger = kMouse);
    // Down at the next frame, lifted at the one after.
    void tap(Vec2 at, int finger = kMouse);
    // A key by SDL key name ("Left", "Space", "Escape"); case does not matter.
    void press_key(std::string_view key);

    // Now, with the layout as it stands: the button a touch at `at` would press, if any.
    Button* button_at(Vec2 at);
    // Taps the centre of a button's object when a touch there reaches that button (shown,
    // interactable, not covered). False, and nothing queued, otherwise.
    bool press_button(const Object& object);
    // The button a key would press now, if any.
    Button* button_for_key(std::string_view key);
    // What a key does, at once: presses a button, or moves the focus. False when it did nothing.
    bool key_now(std::string_view key);
    // The focused button while a key could press it now, else nullptr.
    Button* focused();
    const Button* focused_in(const CanvasLayout& layout) const;

    // TouchScreen.
    int touch_count() const override { return int(touches_.size()); }
    Vec2 touch_position(int index) const override;

    void begin_frame(float real_dt) override;
    void scene_unloading() override;

    // Where plays are recorded and replayed: a tap hears every frame's start, before the frame's
    // input is applied (a replay queues its events there), then each event as it takes effect.
    enum class Kind { Down, Move, Up, Key };
    struct Applied {
        Kind kind;
        int finger;
        Vec2 at;
        std::string key;
    };
    class Tap {
      public:
        virtual ~Tap() = default;
        virtual void before_input(InputSystem& input, float real_dt) = 0;
        virtual void applied(const Applied& event) = 0;
    };
    // Nullptr: none. The tap must outlive its use.
    void set_tap(Tap* tap) { tap_ = tap; }

  private:
    struct Event {
        Kind kind;
        int finger = kMouse;
        Vec2 at;
        std::string key;
        bool lift_next_frame = false;
    };
    struct Touch {
        int finger;
        Vec2 at;
        Ref<Button> held;  // the button it went down on
    };
    void apply(const Event& e);
    bool will_be_down(int finger) const;
    void release(Touch& t);
    const CanvasLayout& layout();

    Runtime& runtime_;
    ScreenMap screen_;
    CanvasLayout layout_;
    std::vector<Event> queue_;
    std::vector<Event> next_frame_;
    std::vector<Touch> touches_;
    Ref<Button> focus_;
    Tap* tap_ = nullptr;
};

}  // namespace eng
