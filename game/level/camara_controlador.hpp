#pragma once
// The camera rig: follows a point at a speed proportional to the distance left and eases the
// camera's size toward a target while the ball's play zoom-in is active.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"

namespace game {

class CamaraControlador : public eng::Component {
  public:
    std::function<eng::Vec3()> GetCameraFollowPositionFunc;
    std::function<float()> GetCameraZoomFunc;
    eng::Ref<eng::Camera> myCamera;

    static constexpr float kFollowSpeed = 3.0f;
    static constexpr float kZoomSpeed = 2.0f;

    void Setup(std::function<eng::Vec3()> follow, std::function<float()> zoom);
    void SetGetCameraFollowPositionFunc(std::function<eng::Vec3()> follow);

    void start() override;
    void update(float dt) override;

    // One step of each motion, for a frame of dt seconds.
    void FollowStep(float dt);
    void ZoomStep(float dt);

    static void describe(eng::ClassBuilder<CamaraControlador>& c);
};

// Shifts a background layer by a fraction of the camera's movement.
class ParallaxEfect : public eng::Component {
  public:
    eng::Ref<eng::Object> cameraTransform;
    eng::Vec3 previousCameraPosition;
    float parallaxMultiplier = 0.0f;

    void start() override;
    void late_update(float dt) override;

    static void describe(eng::ClassBuilder<ParallaxEfect>& c);
};

// Records touches while the map view is shown and pans the camera under the finger.
class CameraMoveMap : public eng::Component {
  public:
    eng::Vec3 origin;
    eng::Vec3 difference;
    eng::Vec3 resetCamera;
    bool drag = false;

    void start() override;
    void late_update(float dt) override;

    static void describe(eng::ClassBuilder<CameraMoveMap>& c);
};

void register_camera_components();

}  // namespace game
