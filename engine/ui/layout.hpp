#pragma once
// Where every shown UI object is on screen, in drawing order, and which button a touch reaches.
#include <vector>

#include "engine/render/screen_map.hpp"

namespace eng {

class Runtime;
class Object;
class Button;

struct UiNode {
    Object* object = nullptr;
    ScreenRect rect;                 // reference pixels
    float scale = 1.0f;              // accumulated local scale (for text)
    const Button* button = nullptr;  // the nearest button on it or above it
};

class CanvasLayout {
  public:
    // Lays out every canvas of the runtime for a window; only shown objects, back to front.
    void build(const Runtime& runtime, const ScreenMap& screen);
    const std::vector<UiNode>& nodes() const { return nodes_; }

    // The topmost node that catches a touch at `point` (reference pixels): a button, or an image
    // that blocks what lies under it. Nullptr when the touch reaches no UI.
    const UiNode* hit(Vec2 point) const;
    // The button a touch at `point` presses: the caught node's button, when that button is
    // enabled and interactable.
    Button* button_at(Vec2 point) const;
    // The rectangle of a shown object laid out this time; nullptr when it is not.
    const UiNode* find(const Object& object) const;

  private:
    void visit(Object& object, const ScreenRect& parent, const Affine2& frame,
               const Button* button);
    std::vector<UiNode> nodes_;
};

}  // namespace eng
