/*
 * Collects triangles from meshes, rectangles and thick lines into one batch, to reach SDL in few
 * calls. The batch has a single blend mode, so it is flushed when that changes, when it would
 * outgrow its limit, and before thin lines and text, which bypass it and must keep their place in
 * the drawing order. Text comes from a cache of label textures that drops the least recently used
 * first. A sequence of draws ends with present() to show it, or finish() when the target's memory
 * is read directly.
 */
#include "engine/platform/sdl/sdl_renderer.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Checked before adding, so a single mesh with more vertices than this still goes in whole, as a
// batch of its own.
constexpr std::size_t kBatchVertices = 1 << 16;
constexpr float kPi = 3.14159265358979323846f;

// Runs for every vertex of every frame: rounding by hand keeps libm out of it.
Uint8 to_byte(float v) {
    // Clamping keeps the cast in range and the added half rounds to nearest: 0.5 gives 128, and
    // 1.0 gives 255.5, cut to 255.
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

int pixel_size(float size_px) {
    // Whole sizes let nearby requests share a font and its labels: 11.8 and 12.4 both become 12.
    return std::clamp(int(std::lround(size_px)), 4, 512);
}

}  // namespace

SDL_Color to_sdl_color(Color c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* sdl, Log& log, FontPaths fonts)
    : sdl_(sdl), log_(log), fonts_(std::move(fonts), log) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    vertices_.reserve(4096);
    indices_.reserve(8192);
}

// The label textures belong to sdl_, so this must run while sdl_ still exists; sdl_ itself is left
// for its owner to destroy.
SdlRenderer::~SdlRenderer() {
    evict_to(0);
}

Vec2 SdlRenderer::output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::clear(Color color) {
    vertices_.clear();  // anything pending would be wiped anyway
    indices_.clear();
    SDL_Color c = to_sdl_color(color);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

void SdlRenderer::use_blending(bool blend) {
    if (blend == batch_blends_) return;
    // What is queued has to be drawn in the mode it was queued under, so the flush comes before
    // the change.
    flush();
    batch_blends_ = blend;
}

void SdlRenderer::draw_mesh(const Mesh& mesh, const Affine2& to_screen, Color tint) {
    if (mesh.empty()) return;
    // Opaque meshes skip blending: the software renderer fills them about three times faster.
    bool opaque = tint.a >= 1.0f;
    // One translucent vertex is enough to have the whole mesh blended.
    for (const Vertex& v : mesh.vertices) opaque = opaque && v.color.a >= 1.0f;
    use_blending(!opaque);
    if (vertices_.size() + mesh.vertices.size() > kBatchVertices) flush();
    // Read only after the flushes above, which restart the count. Mesh indices count from the
    // mesh's own first vertex: with 100 vertices queued, its index 2 becomes 102.
    const int base = int(vertices_.size());
    const bool tinted = !(tint == Color{});
    for (const Vertex& v : mesh.vertices) {
        Vec2 p = to_screen.apply(v.pos);
        vertices_.push_back(
            {{p.x, p.y}, to_sdl_color(tinted ? v.color * tint : v.color), {0.0f, 0.0f}});
    }
    for (std::uint32_t i : mesh.indices) indices_.push_back(base + int(i));
}

// The corners must go round the outline in order: the triangles a b c and a c d then share the
// diagonal a-c and fill the quad.
void SdlRenderer::push_quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color color) {
    use_blending(color.a < 255);
    if (vertices_.size() + 4 > kBatchVertices) flush();
    const int base = int(vertices_.size());
    for (Vec2 p : {a, b, c, d}) vertices_.push_back({{p.x, p.y}, color, {0.0f, 0.0f}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SdlRenderer::fill_rect(Vec2 top_left, Vec2 size, Color color) {
    Vec2 br = top_left + size;
    push_quad(top_left, {br.x, top_left.y}, br, {top_left.x, br.y}, to_sdl_color(color));
}

void SdlRenderer::draw_line(Vec2 a, Vec2 b, Color color, float width) {
    SDL_Color c = to_sdl_color(color);
    if (width <= 1.5f) {
        // Thin triangles can miss every pixel centre; SDL's line always shows.
        flush();
        // The flush may have left the mode at none, which would draw a translucent line as opaque.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(sdl_, a.x, a.y, b.x, b.y);
        return;
    }
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0.0f) return;
    // The line's perpendicular, scaled to half the width. From (0, 0) to (10, 0) with width 4, n
    // is (0, 10) * 0.2 = (0, 2), so the quad spans y from -2 to 2. Zero length has returned above,
    // as it would divide by zero.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    push_quad(a + n, b + n, b - n, a - n, c);
}

// An outline of straight segments, at least three. Each goes through draw_line, so a width up to
// 1.5 uses SDL's own lines instead of the batch.
void SdlRenderer::draw_circle(Vec2 centre, float radius, Color color, float width, int segments) {
    segments = std::max(segments, 3);
    Vec2 prev = centre + Vec2{radius, 0.0f};
    for (int i = 1; i <= segments; ++i) {
        float t = 2.0f * kPi * float(i) / float(segments);
        Vec2 p = centre + Vec2{std::cos(t), std::sin(t)} * radius;
        draw_line(prev, p, color, width);
        prev = p;
    }
}

void SdlRenderer::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    // Geometry without a texture takes the renderer's draw blend mode, so it is set for each
    // batch.
    SDL_SetRenderDrawBlendMode(sdl_, batch_blends_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
        log_.error(std::string("render: SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    // Emptied after a failure too, so a rejected batch is not sent again.
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::finish() {
    flush();
    SDL_RenderFlush(sdl_);
}

void SdlRenderer::present() {
    flush();
    SDL_RenderPresent(sdl_);
}

// Finds or makes the texture for a text. The key holds weight, size, colour and text but not
// alpha, so a fading label keeps one texture: white bold "Hi" at 24 is "b24/16777215/Hi". Returns
// null when the font or the drawing fails; failures are not cached here.
const SdlRenderer::Label* SdlRenderer::label(std::string_view text, int size, SDL_Color rgb,
                                             FontWeight weight) {
    std::string key;
    key.reserve(text.size() + 16);
    key += char(weight == FontWeight::Bold ? 'b' : 'r');
    key += std::to_string(size);
    key += '/';
    key += std::to_string((rgb.r << 16) | (rgb.g << 8) | rgb.b);
    key += '/';
    key += text;
    if (auto it = labels_.find(key); it != labels_.end()) {
        // Moves the entry to the front as most recently used; splice keeps the stored iterator
        // valid.
        label_ages_.splice(label_ages_.begin(), label_ages_, it->second.age);
        return &it->second;
    }
    TTF_Font* font = fonts_.get(weight, size);
    if (!font) return nullptr;
    std::string owned(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, owned.c_str(), {rgb.r, rgb.g, rgb.b, 255});
    if (!surface) {
        log_.error(std::string("text: cannot draw \"") + owned + "\": " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
    Label made{texture, surface->w, surface->h, {}};
    SDL_FreeSurface(surface);
    if (!texture) {
        log_.error(std::string("text: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Makes room for one more before inserting, so the new label cannot be the one evicted.
    evict_to(label_capacity_ > 0 ? label_capacity_ - 1 : 0);
    label_ages_.push_front(key);
    // Set before the emplace below, which stores a copy of made; eviction and lookup rely on each
    // label knowing its place in the age list.
    made.age = label_ages_.begin();
    return &labels_.emplace(std::move(key), made).first->second;
}

void SdlRenderer::evict_to(std::size_t capacity) {
    while (labels_.size() > capacity && !label_ages_.empty()) {
        auto it = labels_.find(label_ages_.back());
        if (it != labels_.end()) {
            // The texture may still be referenced by queued SDL commands.
            SDL_RenderFlush(sdl_);
            SDL_DestroyTexture(it->second.texture);
            labels_.erase(it);
        }
        label_ages_.pop_back();
    }
}

void SdlRenderer::set_label_cache_capacity(std::size_t labels) {
    // At least one, so that the label being drawn can stay in the cache.
    label_capacity_ = std::max<std::size_t>(labels, 1);
    evict_to(label_capacity_);
}

void SdlRenderer::draw_text(std::string_view text, float size_px, Color color, Vec2 pos,
                            Align align, VAlign valign, FontWeight weight) {
    if (text.empty() || color.a <= 0.0f) return;
    SDL_Color c = to_sdl_color(color);
    const Label* l = label(text, pixel_size(size_px), c, weight);
    if (!l) return;
    float x = pos.x, y = pos.y;
    if (align == Align::Centre) x -= float(l->w) * 0.5f;
    if (align == Align::Right) x -= float(l->w);
    if (valign == VAlign::Centre) y -= float(l->h) * 0.5f;
    if (valign == VAlign::Bottom) y -= float(l->h);
    // Shapes queued earlier must reach SDL first, or they would cover this text.
    flush();
    // Set for every draw, because the same texture serves draws with different alpha.
    SDL_SetTextureAlphaMod(l->texture, c.a);
    // Whole-pixel positions line the texture up with the screen's pixels, so the glyphs are not
    // smeared by filtering.
    SDL_FRect dst{std::round(x), std::round(y), float(l->w), float(l->h)};
    SDL_RenderCopyF(sdl_, l->texture, nullptr, &dst);
}

Vec2 SdlRenderer::measure_text(std::string_view text, float size_px, FontWeight weight) {
    int size = pixel_size(size_px);
    TTF_Font* font = fonts_.get(weight, size);
    // Without a font, layout gets an estimate that counts bytes, not characters: 5 bytes at size
    // 20 measure 60 by 24.
    if (!font) return {0.6f * float(size) * float(text.size()), 1.2f * float(size)};
    int w = 0, h = 0;
    std::string owned(text);
    if (owned.empty()) return {0.0f, float(TTF_FontHeight(font))};
    TTF_SizeUTF8(font, owned.c_str(), &w, &h);
    return {float(w), float(h)};
}

}  // namespace eng
