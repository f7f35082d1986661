#pragma once
// What components may ask of the touch screen: how many fingers touch it and where the first is,
// in screen pixels of the reference resolution. The mouse counts as one finger.
#include "engine/core/math.hpp"

namespace eng {

class TouchScreen {
  public:
    virtual ~TouchScreen() = default;
    virtual int touch_count() const = 0;
    virtual Vec2 touch_position(int index) const = 0;
};

}  // namespace eng
