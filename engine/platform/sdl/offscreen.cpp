/*
 * Draws into a memory surface through SDL's software renderer wrapped in an SdlRenderer, and gives
 * the result back as raw RGBA bytes or a PNG file. Construction goes surface, SDL renderer,
 * wrapper and stops at the first failure, so ok() only has to look at the last one. Drawing is
 * batched, which is why both ways out push pending work before they read pixels.
 */
#include "engine/platform/offscreen.hpp"

#include <png.h>

#include "engine/platform/sdl/sdl_renderer.hpp"

namespace eng {

// SDL's software renderer on a surface in memory.
struct OffscreenRenderer::Target {
    explicit Target(Log& l) : log(l) {}
    // The reverse of construction: the wrapper's destructor destroys textures that belong to sdl,
    // and sdl draws into surface, so each goes before what it uses. The null checks cover a
    // construction that stopped halfway.
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    Log& log;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

OffscreenRenderer::OffscreenRenderer(int width, int height, Log& log, FontPaths fonts)
    : width_(width), height_(height), target_(std::make_unique<Target>(log)) {
    Target& t = *target_;
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!t.surface) {
        log.error(std::string("render: cannot make an off-screen surface: ") + SDL_GetError());
        return;
    }
    t.sdl = SDL_CreateSoftwareRenderer(t.surface);
    if (!t.sdl) {
        log.error(std::string("render: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    t.renderer = std::make_unique<SdlRenderer>(t.sdl, log, std::move(fonts));
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const {
    return target_->renderer != nullptr;
}

// Call only when ok() is true; after a failed construction the pointer dereferenced here is null.
Renderer& OffscreenRenderer::renderer() {
    return *target_->renderer;
}

std::vector<std::uint8_t> OffscreenRenderer::read_pixels() {
    // Four bytes per pixel and no padding between rows, so a 2 x 2 image takes 16 bytes. A failed
    // target returns this buffer at full size, all zeros.
    std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4, 0);
    if (!ok()) return pixels;
    Target& t = *target_;
    t.renderer->flush();
    if (SDL_RenderReadPixels(t.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) !=
        0)
        t.log.error(std::string("render: cannot read pixels: ") + SDL_GetError());
    return pixels;
}

bool OffscreenRenderer::save_png(const std::filesystem::path& path) {
    if (!ok()) return false;
    Target& t = *target_;
    // A plain flush() would leave commands in SDL's own queue. The surface's memory is read
    // directly below, so they must have run by then; in read_pixels(), SDL_RenderReadPixels sees
    // to that itself.
    t.renderer->finish();
    // libpng directly (freetype loads it anyway): SDL_image would bring seven more libraries,
    // its image codecs, into every start of the game for this one call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;  // the surface's RGBA32: bytes in that order
    // The stride counts components, which are bytes here.
    if (!png_image_write_to_file(&image, path.string().c_str(), 0, t.surface->pixels,
                                 t.surface->pitch, nullptr)) {
        t.log.error("render: cannot save " + path.string() + ": " + image.message);
        return false;
    }
    return true;
}

bool save_offscreen_png(std::unique_ptr<OffscreenRenderer>& target, int width, int height,
                        const std::function<void(Renderer&, Vec2)>& draw,
                        const std::filesystem::path& png, Log& log) {
    // A target of the same size is reused along with its opened fonts and cached labels. It is not
    // cleared here, so earlier pixels remain wherever draw does not paint over them.
    if (!target || target->width() != width || target->height() != height)
        target = std::make_unique<OffscreenRenderer>(width, height, log);
    if (!target->ok()) return false;
    draw(target->renderer(), {float(width), float(height)});
    return target->save_png(png);
}

}  // namespace eng
