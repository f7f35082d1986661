#pragma once
// Drawing over an SDL_Renderer: meshes in batches, debug shapes, and text labels.
// The same wrapper serves the game's window and the off-screen target.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/render/affine.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/mesh.hpp"

namespace eng {

enum class Align { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

class Renderer {
  public:
    // Does not own `sdl`; it must outlive the Renderer.
    Renderer(SDL_Renderer* sdl, Log& log, FontPaths fonts = default_font_paths());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Pixel size of what is drawn on.
    Vec2 output_size() const;

    void clear(Color color);
    // Mesh vertices go through `to_screen` (picture units to pixels) and are multiplied by tint.
    void draw_mesh(const Mesh& mesh, const Affine2& to_screen, Color tint = {});

    // Debug overlays, in pixels.
    void fill_rect(Vec2 top_left, Vec2 size, Color color);
    void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f);
    void draw_circle(Vec2 centre, float radius, Color color, float width = 1.0f, int segments = 32);

    // `pos` is the anchor: its x is the left, centre or right of the text, its y the top,
    // middle or bottom of the line box.
    void draw_text(std::string_view text, float size_px, Color color, Vec2 pos,
                   Align align = Align::Left, VAlign valign = VAlign::Centre,
                   FontWeight weight = FontWeight::Bold);
    // Width and height of the line box; an estimate when no font is available.
    Vec2 measure_text(std::string_view text, float size_px, FontWeight weight = FontWeight::Bold);
    bool has_font() const { return fonts_.available(); }

    // Sends batched triangles to SDL; done before anything that is drawn another way.
    void flush();
    // flush() then SDL_RenderPresent (window targets).
    void present();

    void set_label_cache_capacity(std::size_t labels);
    std::size_t cached_labels() const { return labels_.size(); }

  private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::list<std::string>::iterator age;
    };
    const Label* label(std::string_view text, int size, SDL_Color rgb, FontWeight weight);
    void evict_to(std::size_t capacity);
    void push_quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color color);
    // Starts a new batch when the blending it needs differs from the pending one's.
    void use_blending(bool blend);

    SDL_Renderer* sdl_;
    Log& log_;
    Fonts fonts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::unordered_map<std::string, Label> labels_;
    std::list<std::string> label_ages_;  // most recently used first
    std::size_t label_capacity_ = 256;
    bool batch_blends_ = true;
};

SDL_Color to_sdl_color(Color c);

}  // namespace eng
