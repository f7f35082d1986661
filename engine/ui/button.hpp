#pragma once
// A button: pressed by touch or mouse inside its rectangle while shown and interactable, it calls
// an operation by name on a component of `target`, with `argument` when the operation takes an
// object. `method` is "Class.Operation" or just "Operation".
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class Button : public Component {
  public:
    Ref<Object> target;
    std::string method;
    Ref<Object> argument;
    bool interactable = true;
    // Whether switched off it takes the dimmed look: true for what cannot be used yet, false for
    // what has been used up and should still be seen (a taken prize).
    bool dimmed_when_off = true;
    // Keyboard keys that press it too, by SDL key name ("Left", "Space"), several joined by '|'.
    std::string key;

    // What a press does; false when nothing could be called.
    bool press();
    void set_interactable(bool value) { interactable = value; }
    void pressed_by_binding() { press(); }

    // Held down by a finger or the mouse now: drawn with the pressed look.
    bool held() const { return held_; }
    void set_held(bool held) { held_ = held; }

  private:
    bool held_ = false;
};

}  // namespace eng
