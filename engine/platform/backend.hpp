#pragma once
// What the Platform needs of the machine it runs on: a window with a renderer, its events, a
// clock, presenting a frame, screenshots and the system browser. One folder per back end:
//   sdl/       a desktop window through SDL (open_window_backend);
//   headless/  no window: tests, tools, the driver (make_headless_backend).
// A new target (the browser build) adds a folder that defines open_window_backend, picked by the
// build, not branches in shared code.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

// Where a back end's events go. Positions are in output pixels, the renderer's own.
class EventSink {
  public:
    static constexpr int kMouse = -1;  // the finger id of the mouse, as the input system's
    virtual ~EventSink() = default;
    virtual void quit_requested() = 0;
    virtual void output_resized() = 0;
    // Key names as the input system knows them: "Q", "Return", "F11"...
    virtual void key_pressed(std::string_view name) = 0;
    virtual void touch_down(Vec2 pixel, int finger) = 0;
    virtual void touch_move(Vec2 pixel, int finger) = 0;
    virtual void touch_up(int finger) = 0;
};

struct WindowOptions {
    std::string title = "Saltarin";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Called once the video system has started and before the window is made, so work that
    // needs no window can go on beside its creation (not before: the start may fork).
    std::function<void()> video_started;
};

// Draws a frame on a renderer whose output is `size` pixels.
using DrawFrame = std::function<void(Renderer& renderer, Vec2 size)>;

class Backend {
  public:
    virtual ~Backend() = default;

    // "sdl", "headless"...
    virtual std::string_view name() const = 0;
    // False for a back end without a window: run() is refused, nothing is presented.
    virtual bool has_window() const = 0;

    // The window's renderer; null without a window.
    virtual Renderer* renderer() = 0;
    // Pixel size of the window's drawing area (the reference size without a window).
    virtual Vec2 output_size() const = 0;
    virtual void present() = 0;
    // True when present() waits for the display, so the frame loop need not pace itself.
    virtual bool paced_by_display() const = 0;
    // The display's refresh rate, or 0 when unknown.
    virtual int refresh_rate() const = 0;
    virtual void set_fullscreen(bool on) = 0;

    // Hands every pending event to `sink`.
    virtual void poll_events(EventSink& sink) = 0;
    // Seconds on a monotonic clock.
    virtual double seconds() const = 0;
    virtual void sleep(double seconds) = 0;

    // Renders `draw` off-screen at width x height and saves it as PNG; no display needed.
    virtual bool screenshot(int width, int height, const DrawFrame& draw,
                            const std::filesystem::path& png, Log& log) = 0;
    // Opens an http(s) address in the system browser; false with the reason in `error`.
    virtual bool open_url(const std::string& url, std::string& error) = 0;
};

// A window, or null (the reason in log) when none can be opened.
std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, Log& log);
// No window; output_size() is `reference`.
std::unique_ptr<Backend> make_headless_backend(Vec2 reference);

}  // namespace eng
