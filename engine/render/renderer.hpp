#pragma once
// What the painters draw on: meshes in batches, debug shapes and text labels, in pixels. Each
// back end implements it over its own graphics (engine/platform/<back end>/); the painters and
// the components never see which.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/affine.hpp"
#include "engine/render/mesh.hpp"

namespace eng {

enum class Align { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };
enum class FontWeight { Regular, Bold };

// Where to look for each face, first match wins.
struct FontPaths {
    std::vector<std::string> bold;
    std::vector<std::string> regular;
};
FontPaths default_font_paths();

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Pixel size of what is drawn on.
    virtual Vec2 output_size() const = 0;

    virtual void clear(Color color) = 0;
    // Mesh vertices go through `to_screen` (picture units to pixels) and are multiplied by tint.
    virtual void draw_mesh(const Mesh& mesh, const Affine2& to_screen, Color tint = {}) = 0;

    // Debug overlays, in pixels.
    virtual void fill_rect(Vec2 top_left, Vec2 size, Color color) = 0;
    virtual void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f) = 0;
    virtual void draw_circle(Vec2 centre, float radius, Color color, float width = 1.0f,
                             int segments = 32) = 0;

    // `pos` is the anchor: its x is the left, centre or right of the text, its y the top,
    // middle or bottom of the line box.
    virtual void draw_text(std::string_view text, float size_px, Color color, Vec2 pos,
                           Align align = Align::Left, VAlign valign = VAlign::Centre,
                           FontWeight weight = FontWeight::Bold) = 0;
    // Width and height of the line box; an estimate when no font is available.
    virtual Vec2 measure_text(std::string_view text, float size_px,
                              FontWeight weight = FontWeight::Bold) = 0;
    virtual bool has_font() const = 0;

    // Hands batched work on; done before anything that is drawn another way.
    virtual void flush() = 0;
    // flush(), then waits until everything handed on is drawn (benchmarks, pixel reads).
    virtual void finish() = 0;

    virtual void set_label_cache_capacity(std::size_t labels) = 0;
    virtual std::size_t cached_labels() const = 0;
};

}  // namespace eng
