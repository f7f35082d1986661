// The browser back end: SDL on the page's canvas (WebGL through SDL's renderer), the browser's
// events and clock. The browser paces frames itself: the app hands it one frame at a time.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/platform/backend.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/platform/sdl/sdl_events.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"

namespace eng {

namespace {

// A new tab for the page, with no way back into the game's page.
// clang-format off: the body is JavaScript.
EM_JS(int, web_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w ? 1 : 0;
});
// clang-format on

class WebBackend final : public Backend {
  public:
    ~WebBackend() override { close(); }

    bool open(const WindowOptions& options, Log& log);

    std::string_view name() const override { return "web"; }
    bool has_window() const override { return true; }
    Renderer* renderer() override { return renderer_.get(); }
    Vec2 output_size() const override { return renderer_->output_size(); }
    void present() override { renderer_->present(); }
    // requestAnimationFrame calls each frame in step with the display.
    bool paced_by_display() const override { return true; }
    int refresh_rate() const override { return 0; }
    void set_fullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void poll_events(EventSink& sink) override;
    double seconds() const override { return emscripten_get_now() / 1000.0; }
    // The page's thread must never block.
    void sleep(double) override {}
    bool screenshot(int width, int height, const DrawFrame& draw, const std::filesystem::path& png,
                    Log& log) override {
        return save_offscreen_png(shot_, width, height, draw, png, log);
    }
    bool open_url(const std::string& url, std::string& error) override {
        if (web_open_tab(url.c_str())) return true;
        error = "the browser blocked the new tab";
        return false;
    }

  private:
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<OffscreenRenderer> shot_;
    bool video_started_ = false;
};

// The canvas's size on the page in CSS pixels, at least a tiny window.
Vec2 canvas_css_size(const WindowOptions& options) {
    double w = 0.0, h = 0.0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
        w < 1.0 || h < 1.0)
        return {float(options.width), float(options.height)};
    return {float(w), float(h)};
}

bool WebBackend::open(const WindowOptions& options, Log& log) {
    // A finger is a finger: SDL's mouse copies of touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Keys stay with the page's own controls too; the canvas takes them when it has the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("platform: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    video_started_ = true;
    Vec2 css = canvas_css_size(options);
    window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, int(css.x), int(css.y),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log.error(std::string("platform: no canvas to draw on: ") + SDL_GetError());
        return false;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        log.error(std::string("platform: cannot draw on the canvas: ") + SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, log);
    return true;
}

void WebBackend::close() {
    shot_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
}

void WebBackend::poll_events(EventSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) forward_sdl_event(e, window_, output_size(), sink);
}

}  // namespace

std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, Log& log) {
    auto backend = std::make_unique<WebBackend>();
    if (!backend->open(options, log)) return nullptr;
    return backend;
}

}  // namespace eng
