#pragma once
// A renderer that draws into memory: screenshots, tests and benchmarks, no display needed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height, Log& log, FontPaths fonts = default_font_paths());
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the target or its renderer could not be made; nothing is drawn then.
    bool ok() const;
    Renderer& renderer();
    int width() const { return width_; }
    int height() const { return height_; }

    // Everything drawn so far, RGBA bytes, rows top to bottom.
    std::vector<std::uint8_t> read_pixels();
    bool save_png(const std::filesystem::path& path);

  private:
    struct Target;
    int width_;
    int height_;
    std::unique_ptr<Target> target_;
};

// Draws with `draw` on `target` (made, or remade at another size, as needed) and saves the PNG.
bool save_offscreen_png(std::unique_ptr<OffscreenRenderer>& target, int width, int height,
                        const std::function<void(Renderer&, Vec2)>& draw,
                        const std::filesystem::path& png, Log& log);

}  // namespace eng
