#include "engine/platform/platform.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/anim/components.hpp"
#include "engine/audio/components.hpp"
#include "engine/audio/null_backend.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/components.hpp"
#include "engine/render/offscreen.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_painter.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_painter.hpp"

namespace eng {

void register_presentation_components() {
    register_render_components();
    register_ui_components();
    register_anim_components();
    register_audio_components();
}

namespace {

// The physics world's colliders on the overlay: solid ones green, trigger areas orange, switched
// off ones grey.
void draw_colliders(const Runtime& runtime, DebugDraw& debug) {
    auto* physics = runtime.service<PhysicsSystem>();
    if (!physics) return;
    for (const ColliderShape& s : physics->collider_shapes()) {
        Color c = !s.on       ? Color{0.6f, 0.6f, 0.6f, 0.8f}
                  : s.trigger ? Color{1.0f, 0.6f, 0.1f, 1.0f}
                              : Color{0.2f, 1.0f, 0.3f, 1.0f};
        if (s.circle) {
            debug.sphere(s.center, s.radius, c);
            continue;
        }
        for (std::size_t i = 0; i < s.points.size(); ++i)
            debug.line(s.points[i], s.points[(i + 1) % s.points.size()], c);
    }
}

}  // namespace

Platform::Platform(Runtime& runtime, PlatformOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      input_(runtime),
      browser_(runtime.log(), true),
      animations_(runtime.data_dir() / "anim") {
    runtime_.add_system(&input_);
    runtime_.provide<TouchScreen>(&input_);
    runtime_.provide<InputSystem>(&input_);
    runtime_.provide<DebugDraw>(&debug_);
    runtime_.provide<Browser>(&browser_);
    runtime_.provide<PictureLibrary>(&pictures_);
    runtime_.provide<ClipLibrary>(&clips_);
    runtime_.provide<AnimationLibrary>(&animations_);
    runtime_.provide<AnimationRecorder>(&anim_recorder_);
    runtime_.provide<AudioRecorder>(&audio_recorder_);
    audio_ = std::make_unique<NullBackend>();
    runtime_.provide<AudioBackend>(audio_.get());
    debug_.add_source([this](DebugDraw& d) { draw_colliders(runtime_, d); });
    debug_.set_enabled(options_.debug_draw);
    world_ = std::make_unique<WorldPainter>(pictures_);
    ui_ = std::make_unique<UiPainter>(pictures_);
}

Platform::~Platform() {
    if (audio_) audio_->stop_all();
    runtime_.remove_system(&input_);
    runtime_.provide<TouchScreen>(static_cast<TouchScreen*>(nullptr));
    runtime_.provide<InputSystem>(static_cast<InputSystem*>(nullptr));
    runtime_.provide<DebugDraw>(static_cast<DebugDraw*>(nullptr));
    runtime_.provide<Browser>(static_cast<Browser*>(nullptr));
    runtime_.provide<PictureLibrary>(static_cast<PictureLibrary*>(nullptr));
    runtime_.provide<ClipLibrary>(static_cast<ClipLibrary*>(nullptr));
    runtime_.provide<AnimationLibrary>(static_cast<AnimationLibrary*>(nullptr));
    runtime_.provide<AnimationRecorder>(static_cast<AnimationRecorder*>(nullptr));
    runtime_.provide<AudioRecorder>(static_cast<AudioRecorder*>(nullptr));
    runtime_.provide<AudioBackend>(static_cast<AudioBackend*>(nullptr));
    offscreen_.reset();
    close_window();
    audio_.reset();
}

bool Platform::init() {
    Log& log = runtime_.log();
    auto dirs = [&](const std::vector<std::filesystem::path>& given, const char* sub) {
        return given.empty() ? std::vector<std::filesystem::path>{runtime_.data_dir() / sub}
                             : given;
    };
    for (const auto& d : dirs(options_.picture_dirs, "pictures"))
        if (std::filesystem::is_directory(d)) pictures_.load_dir(d, log);
    for (const auto& d : dirs(options_.sound_dirs, "sounds"))
        if (std::filesystem::is_directory(d)) clips_.load_dir(d, log);

    bool ok = true;
    if (!options_.headless) {
        ok = open_window();
        if (!ok) log.error("platform: no window; carrying on headless");
    }
    browser_.set_headless(headless());
    if (!headless() && options_.sound) {
        audio_ = make_audio_backend(log, true);
        runtime_.provide<AudioBackend>(audio_.get());
    }
    update_screen();
    return ok;
}

bool Platform::open_window() {
    Log& log = runtime_.log();
    // Touches arrive as fingers; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("platform: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    video_started_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = options_.fullscreen;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, std::max(options_.window_width, 160),
                               std::max(options_.window_height, 90), flags);
    if (!window_) {
        log.error(std::string("platform: cannot open a window: ") + SDL_GetError());
        close_window();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        log.error(std::string("platform: cannot draw in the window: ") + SDL_GetError());
        close_window();
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, log);
    return true;
}

void Platform::close_window() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
}

void Platform::update_screen() {
    Vec2 reference = runtime_.screen_size();
    Vec2 window = reference;
    if (renderer_) window = renderer_->output_size();
    input_.set_screen(ScreenMap(window, reference));
}

Vec2 Platform::window_to_reference(float x, float y) const {
    // Mouse positions are in window points; drawing is in pixels (they differ on high-DPI).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 px = screen().window();
    Vec2 k{ww > 0 ? px.x / float(ww) : 1.0f, wh > 0 ? px.y / float(wh) : 1.0f};
    return screen().to_reference({x * k.x, y * k.y});
}

void Platform::toggle_fullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    update_screen();
}

void Platform::handle_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_screen();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    toggle_fullscreen();
                } else if (e.key.keysym.sym == SDLK_F1) {
                    debug_.toggle();
                } else {
                    input_.press_key(SDL_GetKeyName(e.key.keysym.sym));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input_.touch_down(window_to_reference(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK)
                    input_.touch_move(window_to_reference(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) input_.touch_up();
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 at = screen().to_reference(
                    {e.tfinger.x * screen().window().x, e.tfinger.y * screen().window().y});
                int finger = int(e.tfinger.fingerId & 0x3fffffff);
                if (e.type == SDL_FINGERDOWN) input_.touch_down(at, finger);
                if (e.type == SDL_FINGERMOTION) input_.touch_move(at, finger);
                if (e.type == SDL_FINGERUP) input_.touch_up(finger);
                break;
            }
            default:
                break;
        }
    }
}

void Platform::frame(float dt) {
    dt = std::clamp(dt, 0.0f, options_.max_frame_time);
    // The overlay shows what the last frame asked for: headless runs draw once after many frames,
    // and a moving element's path must not leave a trail.
    debug_.clear();
    runtime_.frame(dt);
    audio_->advance(dt);
}

void Platform::draw(Renderer& renderer, const ScreenMap& screen) {
    world_->draw(renderer, runtime_, screen);
    CanvasLayout layout;
    layout.build(runtime_, screen);
    ui_->draw(renderer, layout, screen, input_.focused_in(layout));
    world_->draw_overlay(renderer, runtime_, screen, debug_);
    renderer.flush();
}

bool Platform::screenshot(const std::filesystem::path& png) {
    Vec2 ref = runtime_.screen_size();
    if (!offscreen_)
        offscreen_ = std::make_unique<OffscreenRenderer>(int(ref.x), int(ref.y), runtime_.log());
    if (!offscreen_->ok()) return false;
    draw(offscreen_->renderer(), ScreenMap(ref, ref));
    bool saved = offscreen_->save_png(png);
    if (saved) runtime_.log().info("screenshot saved to " + png.string());
    return saved;
}

int Platform::run(int max_frames) {
    if (!window_) {
        runtime_.log().error("platform: run() needs a window");
        return 1;
    }
    const double freq = double(SDL_GetPerformanceFrequency());
    auto refresh = [this] {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            return mode.refresh_rate;
        return std::max(options_.fallback_refresh_rate, 1);
    };
    int vsync = 0;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0;
    Uint64 last = SDL_GetPerformanceCounter();
    quit_ = false;
    for (int n = 0; !quit_ && (max_frames < 0 || n < max_frames); ++n) {
        handle_events();
        if (quit_) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / freq);
        last = now;
        frame(dt);
        draw(*renderer_, screen());
        renderer_->present();
        if (!vsync) {
            // No vsync to wait on: pace to the display's rate instead of spinning.
            double budget = 1.0 / double(refresh());
            double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
        }
    }
    if (audio_) audio_->stop_all();
    return 0;
}

}  // namespace eng
