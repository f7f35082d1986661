/*
 * Maps world space to the screen through the main camera and issues the draw calls for sprites and
 * debug shapes. Both passes build the same view, screen map times camera matrix, so debug shapes
 * line up with the sprites. Without a camera the world pass stops after clearing.
 */
#include "engine/render/world_painter.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"

namespace eng {

Affine2 camera_matrix(const Camera& camera) {
    Vec2 screen = camera.runtime().screen_size();
    // size is half the visible height: on a 720-pixel-high screen with size 5, ppu is 72. The
    // negative y scale flips the axis, so a point 1 unit above the camera lands at y 360 - 72 =
    // 288.
    float ppu = screen.y / (2.0f * camera.size);
    Vec3 c = camera.object().position();
    return Affine2::translate(screen * 0.5f) * Affine2::scale({ppu, -ppu}) *
           Affine2::translate({-c.x, -c.y});
}

void WorldPainter::draw(Renderer& renderer, const Runtime& runtime, const ScreenMap& screen) {
    Camera* camera = Camera::main(runtime);
    renderer.clear(camera ? camera->background : Color{0.2f, 0.2f, 0.2f, 1.0f});
    if (!camera) return;
    order_ = runtime.find_components<Sprite>();
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Sprite* a, const Sprite* b) { return a->layer < b->layer; });
    const Affine2 view = screen.matrix() * camera_matrix(*camera);
    for (const Sprite* s : order_) {
        if (!s->enabled() || !s->object().shown() || s->tint.a <= 0.0f) continue;
        const Mesh* mesh = pictures_.find(s->picture);
        if (!mesh) continue;
        renderer.draw_mesh(*mesh, view * s->object().world_matrix() * Affine2::scale(s->size),
                           s->tint);
    }
}

void WorldPainter::draw_overlay(Renderer& renderer, const Runtime& runtime, const ScreenMap& screen,
                                DebugDraw& debug) {
    if (!debug.enabled()) return;
    debug.collect();
    Camera* camera = Camera::main(runtime);
    if (camera) {
        const Affine2 view = screen.matrix() * camera_matrix(*camera);
        // A radius is a length, not a point, so it takes only the view's scale, measured on a unit
        // vector.
        float ppu = view.apply_vector({1.0f, 0.0f}).length();
        for (const auto& l : debug.lines())
            renderer.draw_line(view.apply(l.a), view.apply(l.b), l.color, 2.0f);
        for (const auto& s : debug.spheres())
            renderer.draw_circle(view.apply(s.centre), s.radius * ppu, s.color, 2.0f);
    }
    debug.drop_collected();
}

}  // namespace eng
