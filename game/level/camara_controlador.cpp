/*
 * Moves the camera and what depends on it: a rig that follows a supplied point during play,
 * background layers that shift with the camera, and panning by touch in map mode. The rig gets its
 * goal and its target size from callbacks, and the shared ball says whether play, zoom or map mode
 * is on. Without a follow callback the rig stands still, and zooming also needs the camera that
 * start() looks up on the same object.
 */
#include "game/level/camara_controlador.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/touch_screen.hpp"
#include "game/level/movimiento_bola.hpp"

namespace game {

namespace {
// Up to this distance the direction counts as zero, which avoids dividing by almost nothing.
constexpr float kNoDirection = 0.00001f;
}

void CamaraControlador::Setup(std::function<eng::Vec3()> follow, std::function<float()> zoom) {
    GetCameraFollowPositionFunc = std::move(follow);
    GetCameraZoomFunc = std::move(zoom);
}

void CamaraControlador::SetGetCameraFollowPositionFunc(std::function<eng::Vec3()> follow) {
    GetCameraFollowPositionFunc = std::move(follow);
}

void CamaraControlador::start() {
    myCamera = eng::ref_of(object().get<eng::Camera>());
}

void CamaraControlador::update(float dt) {
    MovimientoBola* ball = MovimientoBola::sharedInstance.get();
    if (!ball || !ball->partidaEnMarcha) return;
    FollowStep(dt);
    if (ball->zoomInZoomInPlay) ZoomStep(dt);
}

void CamaraControlador::FollowStep(float dt) {
    if (!GetCameraFollowPositionFunc) return;
    eng::Vec3 p = object().position();
    eng::Vec3 follow = GetCameraFollowPositionFunc();
    // The camera keeps its own z; just x and y follow.
    eng::Vec3 target{follow.x, follow.y, p.z};
    eng::Vec3 d = target - p;
    float dist = d.length();
    eng::Vec3 direction = dist > kNoDirection ? d / dist : eng::Vec3{};
    if (!(dist > 0.0f)) return;
    // Moves a share of the remaining distance: 10 units away with dt 0.02, the step is 10 * 3 *
    // 0.02 = 0.6.
    eng::Vec3 q = p + direction * (dist * kFollowSpeed * dt);
    // When dt exceeds 2/3 s the step would end farther from the target than it began, so the
    // camera lands on the target instead.
    object().set_position((q - target).length() > dist ? target : q);
}

void CamaraControlador::ZoomStep(float dt) {
    eng::Camera* cam = myCamera.get();
    if (!cam || !GetCameraZoomFunc) return;
    float t = GetCameraZoomFunc();
    float s = cam->size;
    float diff = t - s;
    float next = s + diff * kZoomSpeed * dt;
    // Stops a long frame from passing the target: from size 5 to 3 with dt 0.6, next would be 2.6
    // and becomes 3.
    if ((diff > 0.0f && next > t) || (diff <= 0.0f && next < t)) next = t;
    cam->size = next;
}

void CamaraControlador::describe(eng::ClassBuilder<CamaraControlador>& c) {
    c.field("myCamera", &CamaraControlador::myCamera);
}

void ParallaxEfect::start() {
    eng::Camera* cam = eng::Camera::main(runtime());
    cameraTransform = cam ? cam->object().ref() : eng::Ref<eng::Object>();
    if (cam) previousCameraPosition = cam->object().position();
}

void ParallaxEfect::late_update(float) {
    eng::Object* cam = cameraTransform.get();
    if (!cam) return;
    eng::Vec3 c = cam->position();
    float dx = c.x - previousCameraPosition.x;
    float dy = c.y - previousCameraPosition.y;
    // With a multiplier of 0.5, a camera move of 2 units shifts the layer by 1.
    object().translate({dx * parallaxMultiplier, dy * parallaxMultiplier, 0.0f});
    // Stored anew each time, so the next shift covers just the movement since this one.
    previousCameraPosition = c;
}

void ParallaxEfect::describe(eng::ClassBuilder<ParallaxEfect>& c) {
    c.field("cameraTransform", &ParallaxEfect::cameraTransform)
        .field("previousCameraPosition", &ParallaxEfect::previousCameraPosition)
        .field("parallaxMultiplier", &ParallaxEfect::parallaxMultiplier);
}

void CameraMoveMap::start() {
    if (eng::Camera* cam = eng::Camera::main(runtime())) resetCamera = cam->object().position();
}

void CameraMoveMap::late_update(float) {
    const eng::TouchScreen* touches = runtime().service<eng::TouchScreen>();
    MovimientoBola* ball = MovimientoBola::sharedInstance.get();
    eng::Camera* cam = eng::Camera::main(runtime());
    // Ending the drag here makes the next touch take a fresh origin instead of jumping back to the
    // old one.
    if (!touches || !ball || !cam || touches->touch_count() < 1 || !ball->modoMapa) {
        drag = false;
        return;
    }
    eng::Vec2 screen = touches->touch_position(0);
    difference = cam->screen_to_world({screen.x, screen.y, 0.0f});
    if (!drag) {
        drag = true;
        origin = difference;
    }
    // Pan so that the world point first touched stays under the finger.
    eng::Vec3 p = cam->object().position();
    // If the finger slides from world x 4 to 5, the camera moves by -1, which brings point 4 back
    // under it.
    cam->object().set_position({p.x + origin.x - difference.x, p.y + origin.y - difference.y, p.z});
}

void CameraMoveMap::describe(eng::ClassBuilder<CameraMoveMap>& c) {
    c.field("origin", &CameraMoveMap::origin)
        .field("difference", &CameraMoveMap::difference)
        .field("resetCamera", &CameraMoveMap::resetCamera)
        .field("drag", &CameraMoveMap::drag);
}

void register_camera_components() {
    eng::register_described<CamaraControlador>("CamaraControlador");
    eng::register_described<ParallaxEfect>("ParallaxEfect");
    eng::register_described<CameraMoveMap>("CameraMoveMap");
}

}  // namespace game
