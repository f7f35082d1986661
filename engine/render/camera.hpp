#pragma once
// An orthographic camera: the object's position is the centre of the view; `size` is half the
// view's height in world units. Screen positions are reference pixels from the top-left, y down.
#include "engine/core/component.hpp"

namespace eng {

class Runtime;

class Camera : public Component {
  public:
    float size = 5.0f;
    Color background{0.53f, 0.81f, 0.92f, 1.0f};

    // The camera tagged "MainCamera", else the first camera of the scene.
    static Camera* main(const Runtime& runtime);

    Vec3 screen_to_world(Vec3 screen) const;
    Vec3 world_to_screen(Vec3 world) const;
};

}  // namespace eng
