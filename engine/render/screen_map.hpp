#pragma once
// How the reference screen (1280x720, top-left origin, y down) sits in a window of any shape:
// scaled to fit with the aspect kept and centred. The reference area always shows whole; a window
// of another shape shows more around it, and the canvas spreads over all of it.
#include <algorithm>

#include "engine/core/affine.hpp"
#include "engine/core/math.hpp"

namespace eng {

struct ScreenRect {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
};

class ScreenMap {
  public:
    ScreenMap() = default;
    ScreenMap(Vec2 window, Vec2 reference) : window_(window), reference_(reference) {
        if (window_.x <= 0.0f || window_.y <= 0.0f) window_ = reference_;
        scale_ = std::min(window_.x / reference_.x, window_.y / reference_.y);
        offset_ = (window_ - reference_ * scale_) * 0.5f;
    }

    Vec2 window() const { return window_; }
    Vec2 reference() const { return reference_; }
    // Window pixels per reference pixel.
    float scale() const { return scale_; }
    Vec2 to_window(Vec2 ref) const { return ref * scale_ + offset_; }
    Vec2 to_reference(Vec2 px) const { return (px - offset_) / scale_; }
    // Reference pixels to window pixels, as a map.
    Affine2 matrix() const {
        return Affine2::translate(offset_) * Affine2::scale({scale_, scale_});
    }
    // The whole window in reference pixels: the reference area and the margins around it.
    ScreenRect visible() const { return {to_reference({0.0f, 0.0f}), to_reference(window_)}; }

  private:
    Vec2 window_{1280.0f, 720.0f};
    Vec2 reference_{1280.0f, 720.0f};
    float scale_ = 1.0f;
    Vec2 offset_;
};

}  // namespace eng
