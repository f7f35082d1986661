#pragma once
// Keyboard focus among the buttons on screen: which buttons a key can reach, and where the
// focus goes on Tab or an arrow. Only buttons a touch at their centre would press count (shown,
// interactable, not covered), so the focus never rests on something a finger could not press.
#include <vector>

#include "engine/ui/layout.hpp"

namespace eng {

class Button;

enum class FocusMove { Next, Left, Right, Up, Down };

// The buttons the focus can rest on now, in layout order (back to front, as the scene lists
// them), each once.
std::vector<Button*> focusable_buttons(const CanvasLayout& layout);

// Where the focus goes from `from` (nullptr or no longer focusable: the first focusable button).
// Next goes round in layout order; an arrow goes to the nearest button on that side, favouring
// those in line with `from`, and stays put when there is none. Nullptr when nothing is focusable.
Button* move_focus(const CanvasLayout& layout, const Button* from, FocusMove move);

}  // namespace eng
