// The desktop back end: one SDL window with an SDL renderer, SDL's events and clock.
#include <SDL.h>

#include <algorithm>

#include "engine/platform/backend.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/platform/sdl/sdl_events.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"

namespace eng {

namespace {

class SdlBackend final : public Backend {
  public:
    ~SdlBackend() override { close(); }

    bool open(const WindowOptions& options, Log& log);

    std::string_view name() const override { return "sdl"; }
    bool has_window() const override { return true; }
    Renderer* renderer() override { return renderer_.get(); }
    Vec2 output_size() const override { return renderer_->output_size(); }
    void present() override { renderer_->present(); }
    bool paced_by_display() const override { return vsync_; }
    int refresh_rate() const override;
    void set_fullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void poll_events(EventSink& sink) override;
    double seconds() const override {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }
    void sleep(double seconds) override {
        if (seconds > 0.0) SDL_Delay(Uint32(seconds * 1000.0));
    }
    bool screenshot(int width, int height, const DrawFrame& draw, const std::filesystem::path& png,
                    Log& log) override {
        return save_offscreen_png(shot_, width, height, draw, png, log);
    }
    bool open_url(const std::string& url, std::string& error) override;

  private:
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<OffscreenRenderer> shot_;
    bool video_started_ = false;
    bool vsync_ = false;
};

bool SdlBackend::open(const WindowOptions& options, Log& log) {
    // Touches arrive as fingers; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("platform: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    video_started_ = true;
    if (options.video_started) options.video_started();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 160), std::max(options.height, 90), flags);
    if (!window_) {
        log.error(std::string("platform: cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        log.error(std::string("platform: cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, log);
    return true;
}

void SdlBackend::close() {
    shot_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
}

int SdlBackend::refresh_rate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 0;
}

void SdlBackend::poll_events(EventSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) forward_sdl_event(e, window_, output_size(), sink);
}

bool SdlBackend::open_url(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace

std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, Log& log) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->open(options, log)) return nullptr;
    return backend;
}

}  // namespace eng
