/*
 * Queues touches and keys as events and applies them together when a frame begins: lifts left over
 * from taps go first, then the queue in arrival order. A finger going down is tested against a
 * freshly built canvas layout and presses the button found there. A key tries the focused button,
 * then a button bound to it, then a focus move. Touches and the focus hold their buttons through
 * refs, which are looked up again at use.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/runtime.hpp"
#include "engine/input/focus.hpp"
#include "engine/ui/button.hpp"

namespace eng {

namespace {

// The casts are needed because std::tolower is undefined for negative char values; sizes are
// compared first so that `b` is not read past its end.
bool same_key(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<FocusMove> focus_move(std::string_view key) {
    if (same_key(key, "Tab")) return FocusMove::Next;
    if (same_key(key, "Left")) return FocusMove::Left;
    if (same_key(key, "Right")) return FocusMove::Right;
    if (same_key(key, "Up")) return FocusMove::Up;
    if (same_key(key, "Down")) return FocusMove::Down;
    return std::nullopt;
}

bool confirms(std::string_view key) {
    return same_key(key, "Return") || same_key(key, "Keypad Enter");
}

// A button's keys are one key name or several joined by '|' ("Escape|Return").
bool names_key(std::string_view keys, std::string_view key) {
    // For "Escape|Return" and the key "return", the first round compares "Escape" and drops seven
    // characters; the second finds no bar, compares "Return" and matches.
    while (true) {
        std::size_t bar = keys.find('|');
        if (same_key(keys.substr(0, bar), key)) return true;
        if (bar == std::string_view::npos) return false;
        keys.remove_prefix(bar + 1);
    }
}

}  // namespace

InputSystem::InputSystem(Runtime& runtime)
    : runtime_(runtime), screen_(runtime.screen_size(), runtime.screen_size()) {}

void InputSystem::touch_down(Vec2 at, int finger) {
    queue_.push_back({Kind::Down, finger, at, {}, false});
}

void InputSystem::touch_move(Vec2 at, int finger) {
    queue_.push_back({Kind::Move, finger, at, {}, false});
}

void InputSystem::touch_up(int finger) {
    queue_.push_back({Kind::Up, finger, {}, {}, false});
}

bool InputSystem::will_be_down(int finger) const {
    // The newest queued Down or Up of the finger decides. Moves change nothing, and key events
    // carry kMouse as a mere filler. A queued tap counts as up, since its own lift follows.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->finger == finger && it->kind != Kind::Move && it->kind != Kind::Key)
            return it->kind == Kind::Down && !it->lift_next_frame;
    for (const Event& e : next_frame_)
        if (e.finger == finger) return false;
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const Touch& t) { return t.finger == finger; });
}

void InputSystem::touch_at(Vec2 at, int finger) {
    if (will_be_down(finger))
        touch_move(at, finger);
    else
        touch_down(at, finger);
}

void InputSystem::tap(Vec2 at, int finger) {
    queue_.push_back({Kind::Down, finger, at, {}, true});
}

void InputSystem::press_key(std::string_view key) {
    queue_.push_back({Kind::Key, kMouse, {}, std::string(key), false});
}

// Rebuilt at each call, so a change made by one event of a frame is seen by the next.
const CanvasLayout& InputSystem::layout() {
    layout_.build(runtime_, screen_);
    return layout_;
}

Button* InputSystem::button_at(Vec2 at) {
    return layout().button_at(at);
}

bool InputSystem::press_button(const Object& object) {
    const UiNode* node = layout().find(object);
    if (!node) return false;
    Vec2 centre = node->rect.centre();
    Button* b = layout_.button_at(centre);
    // A touch at the centre may land on something in front, and a tap there would press the wrong
    // button.
    if (!b || &b->object() != &object) return false;
    tap(centre);
    return true;
}

Button* InputSystem::button_for_key(std::string_view key) {
    // Without this an empty name would match a button whose `key` field is empty.
    if (key.empty()) return nullptr;
    const CanvasLayout& l = layout();
    const auto& nodes = l.nodes();
    // Walked front to back: of two buttons naming the key, the front one wins.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Button* b = it->object->get<Button>();
        if (!b || !names_key(b->key, key)) continue;
        // A key does what a touch at the button's centre would: nothing when it is covered.
        if (l.button_at(it->rect.centre()) == b) return b;
    }
    return nullptr;
}

const Button* InputSystem::focused_in(const CanvasLayout& l) const {
    const Button* f = focus_.get();
    if (!f) return nullptr;
    const UiNode* node = l.find(f->object());
    // A focused button that is hidden or covered reads as no focus, but focus_ is kept and counts
    // again once the button can be reached.
    return node && l.button_at(node->rect.centre()) == f ? f : nullptr;
}

Button* InputSystem::focused() {
    return const_cast<Button*>(focused_in(layout()));
}

bool InputSystem::key_now(std::string_view key) {
    // A focus the player moved to wins over a panel's own Return button.
    if (confirms(key))
        if (Button* f = focused()) {
            f->press();
            return true;
        }
    if (Button* b = button_for_key(key)) {
        b->press();
        return true;
    }
    std::optional<FocusMove> move = focus_move(key);
    if (!move) return false;
    Button* to = move_focus(layout(), focused(), *move);
    focus_ = ref_of(to);
    return to != nullptr;
}

Vec2 InputSystem::touch_position(int index) const {
    if (index < 0 || index >= int(touches_.size())) return {};
    return touches_[std::size_t(index)].at;
}

void InputSystem::release(Touch& t) {
    if (Button* b = t.held.get()) b->set_held(false);
    t.held.reset();
}

void InputSystem::apply(const Event& e) {
    auto touch = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.finger == e.finger; });
    switch (e.kind) {
        case Kind::Down: {
            // A second Down without an Up replaces the first, keeping one entry per finger.
            if (touch != touches_.end()) {
                release(*touch);
                touches_.erase(touch);
            }
            touches_.push_back({e.finger, e.at, {}});
            focus_.reset();
            if (Button* b = button_at(e.at)) {
                b->set_held(true);
                touches_.back().held = ref_of(b);
                b->press();
            }
            // next_frame_ was emptied before this frame's events began, so the lift waits for the
            // following begin_frame.
            if (e.lift_next_frame) next_frame_.push_back({Kind::Up, e.finger, {}, {}, false});
            break;
        }
        case Kind::Move:
            if (touch != touches_.end()) touch->at = e.at;
            break;
        case Kind::Up:
            if (touch != touches_.end()) {
                release(*touch);
                touches_.erase(touch);
            }
            break;
        case Kind::Key:
            key_now(e.key);
            break;
    }
}

void InputSystem::begin_frame(float) {
    // Both lists are emptied before the first event runs: input injected by a button's handler
    // waits for the next frame and does not disturb this loop.
    std::vector<Event> events;
    events.swap(next_frame_);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    for (const Event& e : events) apply(e);
}

void InputSystem::scene_unloading() {
    // The buttons go away with the scene, the fingers do not: touches stay in the list with
    // nothing held.
    for (Touch& t : touches_) release(t);
    for (Touch& t : touches_) t.held.reset();
    focus_.reset();
}

}  // namespace eng
