// The browser back end: SDL on the page's canvas (WebGL through SDL's renderer), the browser's
// events and clock. The browser paces frames itself: the app hands it one frame at a time.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/sdl/sdl_window.hpp"

namespace eng {

namespace {

// A new tab for the page, with no way back into the game's page.
// clang-format off: the body is JavaScript.
EM_JS(int, web_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w ? 1 : 0;
});
// clang-format on

class WebBackend final : public SdlWindowBackend {
  public:
    bool open(const WindowOptions& options, Log& log);

    std::string_view name() const override { return "web"; }
    // requestAnimationFrame calls each frame in step with the display.
    bool paced_by_display() const override { return true; }
    int refresh_rate() const override { return 0; }
    double seconds() const override { return emscripten_get_now() / 1000.0; }
    // The page's thread must never block.
    void sleep(double) override {}
    bool open_url(const std::string& url, std::string& error) override {
        if (web_open_tab(url.c_str())) return true;
        error = "the browser blocked the new tab";
        return false;
    }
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
    if (!start_video(log)) return false;
    Vec2 css = canvas_css_size(options);
    window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, int(css.x), int(css.y),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log.error(std::string("platform: no canvas to draw on: ") + SDL_GetError());
        return false;
    }
    return make_renderer(SDL_RENDERER_ACCELERATED, "on the canvas", log);
}

}  // namespace

std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, Log& log) {
    auto backend = std::make_unique<WebBackend>();
    if (!backend->open(options, log)) return nullptr;
    return backend;
}

}  // namespace eng
