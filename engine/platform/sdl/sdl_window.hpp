#pragma once
// What the desktop and the browser back ends share: one SDL window drawn through an SDL renderer,
// SDL's events, off-screen screenshots. Each back end opens the window its own way.
#include <SDL.h>

#include <memory>

#include "engine/platform/backend.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"

namespace eng {

class SdlWindowBackend : public Backend {
  public:
    ~SdlWindowBackend() override { close(); }

    bool has_window() const override { return true; }
    Renderer* renderer() override { return renderer_.get(); }
    Vec2 output_size() const override { return renderer_->output_size(); }
    void present() override { renderer_->present(); }
    void set_fullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void poll_events(EventSink& sink) override;
    bool screenshot(int width, int height, const DrawFrame& draw, const std::filesystem::path& png,
                    Log& log) override {
        return save_offscreen_png(shot_, width, height, draw, png, log);
    }

  protected:
    // SDL's video and events; false with the reason logged.
    bool start_video(Log& log);
    // The renderer for window_ with `flags`, else a software one; `where` names the surface in
    // the error ("in the window", "on the canvas").
    bool make_renderer(Uint32 flags, const char* where, Log& log);
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;

  private:
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<OffscreenRenderer> shot_;
    bool video_started_ = false;
};

}  // namespace eng
