#pragma once
// A bar that turns at a constant rate about an axis in its own axes. Levels lie in the x-y
// plane, so only the axis's share along z turns the bar on screen: (0, 0, 1) counter-clockwise
// at full speed, (0, 0, -1) clockwise, an axis in the plane not at all.
#include "engine/core/component.hpp"

namespace game {

class PaloGiratorio : public eng::Component {
  public:
    // Degrees per second.
    float speed = 0.0f;
    // The axis of the turn, in the bar's own axes; its length does not matter.
    eng::Vec3 rotation;

    void fixed_update(float dt) override;

    static void describe(eng::ClassBuilder<PaloGiratorio>& c);
};

}  // namespace game
