#pragma once
// The game's platform: window or headless, pictures, fonts, sounds, input, the frame loop, the
// browser and screenshots. The app builds a Runtime, a Platform on it, then runs.
//
//     eng::register_presentation_components();
//     eng::Runtime runtime(config);
//     eng::Platform platform(runtime, {.headless = true});
//     platform.init();                  // never fails headless
//     runtime.load_scene_now("1");
//     platform.frame(1.0f / 60.0f);     // headless stepping; or platform.run() for the window
//     platform.screenshot("shot.png");  // off-screen, no display needed
//
// Services offered to components through runtime.service<T>(): TouchScreen, InputSystem,
// DebugDraw, Browser, PictureLibrary, AnimationLibrary, AnimationRecorder, ClipLibrary,
// AudioBackend, AudioRecorder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_library.hpp"
#include "engine/anim/animation_recorder.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/browser.hpp"
#include "engine/render/debug_draw.hpp"
#include "engine/render/picture_library.hpp"
#include "engine/render/screen_map.hpp"

namespace eng {

class Runtime;
class Renderer;
class DeferredBackend;
class WorldPainter;
class UiPainter;

// Registers every presentation component: Camera, Sprite, Text, Image, Button, Canvas, UiRect,
// Animator and AudioSource.
void register_presentation_components();

struct PlatformOptions {
    bool headless = false;    // no window, no sound device, nothing drawn
    bool fullscreen = false;  // start fullscreen (F11 toggles)
    bool debug_draw = false;  // start with the editor overlay on (F1 toggles)
    bool sound = true;        // false: the silent back end even with a window
    bool vsync = true;
    int window_width = 1280;
    int window_height = 720;
    // Longest frame time handed to the runtime; a stall counts as this much.
    float max_frame_time = 0.1f;
    // Without vsync, frames are paced to the display's rate (this when it is unknown).
    int fallback_refresh_rate = 60;
    std::string title = "Saltarin";
    // Where pictures and sounds come from; empty: the runtime's data_dir/pictures and /sounds.
    std::vector<std::filesystem::path> picture_dirs;
    std::vector<std::filesystem::path> sound_dirs;
    // More start-up reading (the first scene's files), done with the pictures: beside the
    // window's creation when there is one. It must touch nothing the window needs.
    std::function<void()> preload;
};

class Platform {
  public:
    Platform(Runtime& runtime, PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Loads pictures and animation controllers, reads the sound descriptions and (unless
    // headless) opens the window, then starts opening the sound device on another thread. Sounds
    // are synthesized when first played; with a window and sound, all of them on another thread
    // after the first frame.
    // Failures are logged; returns false only when a window was asked for and could not be
    // opened (the platform then works as headless).
    bool init();
    bool headless() const { return !backend_ || !backend_->has_window(); }

    // The window loop until the window is closed, quit() is called or `max_frames` frames have
    // run (when not negative): events, then runtime.frame(dt) at the display's rate, then
    // drawing. Returns 0.
    int run(int max_frames = -1);
    // One pass of that loop; false once the window is closed or quit() is called. For hosts
    // that call back once per display frame instead of letting a loop block (the browser).
    bool run_frame();
    void quit() { quit_ = true; }
    // One frame without drawing: input, runtime.frame(dt), the sound back end's clock.
    void frame(float dt);
    // With a window: waits until the sound device has opened (or failed to) and is in use.
    void wait_for_audio();
    // Renders the current state off-screen at the reference size and saves it as PNG.
    bool screenshot(const std::filesystem::path& png);
    // Draws the current state on any renderer whose output has the shape of `screen`.
    void draw(Renderer& renderer, const ScreenMap& screen);

    bool open_url(std::string_view url) { return browser_.open(url); }
    void set_debug_draw(bool on) { debug_.set_enabled(on); }
    void toggle_fullscreen();

    Runtime& runtime() { return runtime_; }
    InputSystem& input() { return input_; }
    DebugDraw& debug_draw() { return debug_; }
    Browser& browser() { return browser_; }
    PictureLibrary& pictures() { return pictures_; }
    ClipLibrary& clips() { return clips_; }
    AudioBackend& audio() { return *audio_; }
    Backend& backend() { return *backend_; }
    AnimationRecorder& animation_recorder() { return anim_recorder_; }
    AudioRecorder& audio_recorder() { return audio_recorder_; }
    const ScreenMap& screen() const { return input_.screen(); }

  private:
    class Events;
    void load_data(Log& log);
    void start_audio();
    void open_audio_device();
    void adopt_audio(bool wait);
    void update_screen();
    void after_first_frame();

    Runtime& runtime_;
    PlatformOptions options_;
    InputSystem input_;
    DebugDraw debug_;
    Browser browser_;
    PictureLibrary pictures_;
    ClipLibrary clips_;
    AnimationLibrary animations_;
    AnimationRecorder anim_recorder_;
    AudioRecorder audio_recorder_;
    std::unique_ptr<AudioBackend> audio_;
    DeferredBackend* deferred_ = nullptr;    // audio_ while the device opens
    std::unique_ptr<AudioOpening> opening_;  // the device, opening
    bool opening_started_ = false;
    std::unique_ptr<AudioBackend> arrived_;  // opened, waiting for its loops' samples
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<Backend> backend_;
    bool fullscreen_ = false;
    bool first_frame_shown_ = false;
    bool quit_ = false;
    double last_frame_ = -1.0;  // the clock at the previous frame; negative before the first
};

}  // namespace eng
