/*
 * Keeps an SDL surface in memory, a software renderer on it and a Renderer over that. Each is made
 * only after the one before it succeeded, so a null renderer_ stands for any failure. Both ways of
 * reading the picture flush the Renderer first.
 */
#include "engine/render/offscreen.hpp"

#include <SDL_image.h>

namespace eng {

OffscreenRenderer::OffscreenRenderer(int width, int height, Log& log, FontPaths fonts)
    : log_(log), width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log_.error(std::string("render: cannot make an off-screen surface: ") + SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        log_.error(std::string("render: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, log, std::move(fonts));
}

OffscreenRenderer::~OffscreenRenderer() {
    // Reverse order of creation: each object goes before the one it draws into.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::vector<std::uint8_t> OffscreenRenderer::read_pixels() {
    std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4, 0);
    if (!ok()) return pixels;
    renderer_->flush();
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0)
        log_.error(std::string("render: cannot read pixels: ") + SDL_GetError());
    return pixels;
}

bool OffscreenRenderer::save_png(const std::filesystem::path& path) {
    if (!ok()) return false;
    renderer_->flush();
    // SDL queues render commands as well, and the save below reads surface_ directly, so the queue
    // must be carried out first.
    SDL_RenderFlush(sdl_);
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
        log_.error("render: cannot save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
