/*
 * Picks the scene's main camera, converts between world units and screen pixels, and registers the
 * render components' fields by name. Both conversions scale by the current screen height and
 * centre on the camera object's position. They pass z through unchanged.
 */
#include "engine/render/camera.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/components.hpp"
#include "engine/render/sprite.hpp"

namespace eng {

Camera* Camera::main(const Runtime& runtime) {
    // Asked every frame by several components: the scan runs again only after a change.
    static const char key = 0;
    // The static gives every call the same key address.
    return runtime.remembered<Camera>(&key, [&runtime]() -> Camera* {
        Camera* first = nullptr;
        for (Camera* c : runtime.find_components<Camera>()) {
            if (c->object().has_tag("MainCamera")) return c;
            if (!first) first = c;
        }
        return first;
    });
}

Vec3 Camera::world_to_screen(Vec3 world) const {
    Vec2 screen = object().runtime().screen_size();
    // With a 720-pixel-high screen and size 5, this is 720 / 10 = 72, so a point one unit above
    // the camera lands at y = 360 - 72 = 288.
    float pixels_per_unit = screen.y / (2.0f * size);
    Vec3 c = object().position();
    return {screen.x * 0.5f + (world.x - c.x) * pixels_per_unit,
            screen.y * 0.5f - (world.y - c.y) * pixels_per_unit, world.z};
}

Vec3 Camera::screen_to_world(Vec3 point) const {
    Vec2 screen = object().runtime().screen_size();
    // The inverse of world_to_screen's scale; y is subtracted because screen y runs down.
    float units_per_pixel = (2.0f * size) / screen.y;
    Vec3 c = object().position();
    return {c.x + (point.x - screen.x * 0.5f) * units_per_pixel,
            c.y - (point.y - screen.y * 0.5f) * units_per_pixel, point.z};
}

void register_render_components() {
    auto& r = Registry::instance();
    r.add<Camera>("Camera").field("size", &Camera::size).field("background", &Camera::background);
    r.add<Sprite>("Sprite")
        .field("picture", &Sprite::picture)
        .field("size", &Sprite::size)
        .field("tint", &Sprite::tint)
        .field("layer", &Sprite::layer);
}

}  // namespace eng
