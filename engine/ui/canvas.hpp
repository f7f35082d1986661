#pragma once
// UI layout. A Canvas object spreads over the whole window in reference pixels (the 1280x720
// reference area and any margins a window of another shape adds). Every object below it is laid
// out against its parent's rectangle by its UiRect: anchors are fractions of the parent rectangle
// (0,0 top left, 1,1 bottom right); with both anchors at one point `size` is the size, with the
// anchors apart the rectangle stretches between them and `size` is added. The object's local
// position moves its pivot from the anchor point (reference pixels, y down) and its local scale
// scales it and its children about the pivot. An object with no UiRect fills its parent.
#include "engine/core/component.hpp"

namespace eng {

class Canvas : public Component {
  public:
    int sort_order = 0;  // canvases draw by this, then by creation; later ones on top
};

class UiRect : public Component {
  public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
};

}  // namespace eng
