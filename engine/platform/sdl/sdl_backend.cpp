// The desktop back end: one SDL window with an SDL renderer, SDL's events and clock.
#include <SDL.h>

#include <algorithm>

#include "engine/platform/sdl/sdl_window.hpp"

namespace eng {

namespace {

class SdlBackend final : public SdlWindowBackend {
  public:
    bool open(const WindowOptions& options, Log& log);

    std::string_view name() const override { return "sdl"; }
    bool paced_by_display() const override { return vsync_; }
    int refresh_rate() const override;
    // The counter starts at an arbitrary point, so only the difference between two readings means
    // anything.
    double seconds() const override {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }
    void sleep(double seconds) override {
        // SDL_Delay takes whole milliseconds and the cast cuts the fraction: 0.0167 s waits 16 ms.
        // Zero and negative times return at once, which also keeps negative values out of the
        // unsigned cast.
        if (seconds > 0.0) SDL_Delay(Uint32(seconds * 1000.0));
    }
    bool open_url(const std::string& url, std::string& error) override;

  private:
    bool vsync_ = false;
};

bool SdlBackend::open(const WindowOptions& options, Log& log) {
    // Touches arrive as fingers; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL reads this hint when a texture is created, so it has to be set before any exist; "1"
    // asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!start_video(log)) return false;
    // Called once video is up but before the window exists; when video fails to start it is not
    // called at all.
    if (options.video_started) options.video_started();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // This kind of fullscreen keeps the desktop's display mode instead of switching to the
    // window's size.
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
    if (!make_renderer(rflags, "in the window", log)) return false;
    SDL_RendererInfo info;
    // Asking for vsync does not guarantee it, so the flag is read back from the renderer that was
    // made. paced_by_display() reports this result, and a failed query counts as no vsync.
    vsync_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return true;
}

// Asks about the display the window is on now, so the answer can change when the window moves.
// Returns 0 when the rate is unknown.
int SdlBackend::refresh_rate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 0;
}

bool SdlBackend::open_url(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace

std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, Log& log) {
    auto backend = std::make_unique<SdlBackend>();
    // On failure the half-opened back end is destroyed on return and the caller gets null.
    if (!backend->open(options, log)) return nullptr;
    return backend;
}

}  // namespace eng
