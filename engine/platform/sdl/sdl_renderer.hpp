#pragma once
// The Renderer over an SDL_Renderer: meshes in batches through SDL_RenderGeometry, SDL's own
// lines, and text labels made by SDL_ttf and kept as textures. The same class serves the window
// and the off-screen target.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/fonts.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

class SdlRenderer final : public Renderer {
  public:
    // Does not own `sdl`; it must outlive the SdlRenderer.
    SdlRenderer(SDL_Renderer* sdl, Log& log, FontPaths fonts = default_font_paths());
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    Vec2 output_size() const override;

    void clear(Color color) override;
    void draw_mesh(const Mesh& mesh, const Affine2& to_screen, Color tint = {}) override;
    void fill_rect(Vec2 top_left, Vec2 size, Color color) override;
    void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f) override;
    void draw_circle(Vec2 centre, float radius, Color color, float width = 1.0f,
                     int segments = 32) override;
    void draw_text(std::string_view text, float size_px, Color color, Vec2 pos,
                   Align align = Align::Left, VAlign valign = VAlign::Centre,
                   FontWeight weight = FontWeight::Bold) override;
    Vec2 measure_text(std::string_view text, float size_px,
                      FontWeight weight = FontWeight::Bold) override;
    bool has_font() const override { return fonts_.available(); }

    void flush() override;
    void finish() override;
    // flush() then SDL_RenderPresent (window targets).
    void present();

    void set_label_cache_capacity(std::size_t labels) override;
    std::size_t cached_labels() const override { return labels_.size(); }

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
