#pragma once
// Draws the world of a runtime through its main camera: the background, then sprites back to
// front by layer (creation order within a layer), and the debug overlay when it is on.
#include <vector>

#include "engine/render/debug_draw.hpp"
#include "engine/render/picture_library.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_map.hpp"

namespace eng {

class Runtime;
class Camera;
class Sprite;

// World units to reference pixels for a camera.
Affine2 camera_matrix(const Camera& camera);

class WorldPainter {
  public:
    explicit WorldPainter(const PictureLibrary& pictures) : pictures_(pictures) {}

    // Clears with the camera's background (grey without a camera) and draws every shown sprite.
    void draw(Renderer& renderer, const Runtime& runtime, const ScreenMap& screen);
    // Lines and spheres of the debug overlay, through the same camera.
    void draw_overlay(Renderer& renderer, const Runtime& runtime, const ScreenMap& screen,
                      DebugDraw& debug);

  private:
    const PictureLibrary& pictures_;
    std::vector<Sprite*> order_;
};

}  // namespace eng
