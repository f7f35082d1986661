#pragma once
// A renderer that draws into memory: tests, screenshots and benchmarks, no display needed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height, Log& log, FontPaths fonts = default_font_paths());
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when SDL could not make the surface or the renderer; nothing is drawn then.
    bool ok() const { return renderer_ != nullptr; }
    Renderer& renderer() { return *renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Everything drawn so far, RGBA bytes, rows top to bottom.
    std::vector<std::uint8_t> read_pixels();
    bool save_png(const std::filesystem::path& path);

  private:
    Log& log_;
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
