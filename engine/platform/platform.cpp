#include "engine/platform/platform.hpp"

#include <algorithm>
#include <exception>
#include <thread>

#include "engine/anim/components.hpp"
#include "engine/audio/components.hpp"
#include "engine/audio/deferred_backend.hpp"
#include "engine/audio/null_backend.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/components.hpp"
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

// The back end's events, into the input system and the platform's own keys.
class Platform::Events final : public EventSink {
  public:
    explicit Events(Platform& p) : p_(p) {}
    void quit_requested() override { p_.quit_ = true; }
    void output_resized() override { p_.update_screen(); }
    void key_pressed(std::string_view name) override {
        if (name == "F11") {
            p_.toggle_fullscreen();
        } else if (name == "F1") {
            p_.debug_.toggle();
        } else {
            p_.input_.press_key(name);
        }
    }
    void touch_down(Vec2 pixel, int finger) override { p_.input_.touch_down(at(pixel), finger); }
    void touch_move(Vec2 pixel, int finger) override { p_.input_.touch_move(at(pixel), finger); }
    void touch_up(int finger) override { p_.input_.touch_up(finger); }

  private:
    Vec2 at(Vec2 pixel) const { return p_.screen().to_reference(pixel); }
    Platform& p_;
};

static_assert(EventSink::kMouse == InputSystem::kMouse);

Platform::Platform(Runtime& runtime, PlatformOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      input_(runtime),
      browser_(runtime.log()),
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
    // The device's voices go before the window does, as they came after it.
    opening_.reset();
    arrived_.reset();
    audio_.reset();
    backend_.reset();
}

// Pictures, sound descriptions and whatever the app preloads: files and parsing only.
void Platform::load_data(Log& log) {
    auto dirs = [&](const std::vector<std::filesystem::path>& given, const char* sub) {
        return given.empty() ? std::vector<std::filesystem::path>{runtime_.data_dir() / sub}
                             : given;
    };
    for (const auto& d : dirs(options_.picture_dirs, "pictures"))
        if (std::filesystem::is_directory(d)) pictures_.load_dir(d, log);
    for (const auto& d : dirs(options_.sound_dirs, "sounds"))
        if (std::filesystem::is_directory(d)) clips_.load_dir(d, log);
    if (options_.preload) options_.preload();
}

bool Platform::init() {
    Log& log = runtime_.log();
    bool ok = true;
    bool loaded = false;
    if (!options_.headless) {
        // The data is read on another thread while the window is made; its lines are kept apart
        // and logged in order once it is done.
        Log data_log;
        std::exception_ptr failure;
        // std::thread with a joiner rather than std::jthread, which the browser's C++ library
        // lacks: joined however the window's opening ends, a throw included.
        std::thread reader;
        struct Joiner {
            std::thread& thread;
            ~Joiner() {
                if (thread.joinable()) thread.join();
            }
        } joiner{reader};
        WindowOptions window;
        window.title = options_.title;
        window.width = options_.window_width;
        window.height = options_.window_height;
        window.fullscreen = options_.fullscreen;
        window.vsync = options_.vsync;
        window.video_started = [&] {
            reader = std::thread([&] {
                try {
                    load_data(data_log);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        };
        backend_ = open_window_backend(window, log);
        if (reader.joinable()) {
            reader.join();
            loaded = true;
            for (const LogEntry& e : data_log.entries()) log.write(e.level, e.text);
            if (failure) std::rethrow_exception(failure);
        }
        ok = backend_ != nullptr;
        if (!ok) log.error("platform: no window; carrying on headless");
    }
    if (!loaded) load_data(log);
    if (!backend_) backend_ = make_headless_backend(runtime_.screen_size());
    fullscreen_ = options_.fullscreen && !headless();
    if (!headless()) {
        Backend* backend = backend_.get();
        browser_.set_opener([backend](const std::string& url, std::string& error) {
            return backend->open_url(url, error);
        });
    }
    if (!headless() && options_.sound) start_audio();
    update_screen();
    return ok;
}

void Platform::start_audio() {
    auto deferred = std::make_unique<DeferredBackend>(
        [this](const std::string& name) { return clips_.find(name); });
    deferred_ = deferred.get();
    audio_ = std::move(deferred);
    runtime_.provide<AudioBackend>(audio_.get());
    // The device opens once the first frame is shown (open_audio_device): its thread loads the
    // mixer and probes the sound servers, which would compete with the first present for the
    // cores. What plays before then waits in the deferred back end.
}

void Platform::open_audio_device() {
    if (deferred_ && !opening_started_) {
        opening_started_ = true;
        opening_ = std::make_unique<AudioOpening>();
    }
}

void Platform::adopt_audio(bool wait) {
    if (opening_ && (wait || opening_->ready())) {
        arrived_ = opening_->take(runtime_.log());
        opening_.reset();
    }
    if (!arrived_) return;
    // A device that plays the loops at once gets them when their samples are made (in the
    // background, loops first), so no frame waits for a synthesis.
    if (!wait && arrived_->loops_need_samples())
        for (const std::string& name : deferred_->looping_clips())
            if (!clips_.made(name)) return;
    deferred_->attach(std::move(arrived_));
}

void Platform::wait_for_audio() {
    open_audio_device();
    adopt_audio(true);
}

void Platform::update_screen() {
    Vec2 reference = runtime_.screen_size();
    Vec2 window = headless() ? reference : backend_->output_size();
    input_.set_screen(ScreenMap(window, reference));
}

void Platform::toggle_fullscreen() {
    if (headless()) return;
    fullscreen_ = !fullscreen_;
    backend_->set_fullscreen(fullscreen_);
    update_screen();
}

void Platform::frame(float dt) {
    dt = std::clamp(dt, 0.0f, options_.max_frame_time);
    // The overlay shows what the last frame asked for: headless runs draw once after many frames,
    // and a moving element's path must not leave a trail.
    debug_.clear();
    // Not before the first frame is shown: the device's loops would want their samples.
    if (first_frame_shown_) adopt_audio(false);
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
    bool saved = backend_->screenshot(
        int(ref.x), int(ref.y),
        [this, ref](Renderer& renderer, Vec2) { draw(renderer, ScreenMap(ref, ref)); }, png,
        runtime_.log());
    if (saved) runtime_.log().info("screenshot saved to " + png.string());
    return saved;
}

void Platform::after_first_frame() {
    first_frame_shown_ = true;
    runtime_.log().info("window: first frame presented");
    open_audio_device();
    // Now every sound, on another thread: the first effects then need not wait for theirs.
    if (options_.sound) clips_.prepare_in_background();
}

int Platform::run(int max_frames) {
    if (headless()) {
        runtime_.log().error("platform: run() needs a window");
        return 1;
    }
    quit_ = false;
    last_frame_ = backend_->seconds();
    for (int n = 0; (max_frames < 0 || n < max_frames) && run_frame(); ++n) {
    }
    if (audio_) audio_->stop_all();
    return 0;
}

bool Platform::run_frame() {
    if (headless() || quit_) return false;
    Events events(*this);
    backend_->poll_events(events);
    if (quit_) return false;
    double now = backend_->seconds();
    if (last_frame_ < 0.0) last_frame_ = now;
    float dt = float(now - last_frame_);
    last_frame_ = now;
    frame(dt);
    draw(*backend_->renderer(), screen());
    backend_->present();
    if (!first_frame_shown_) after_first_frame();
    if (!backend_->paced_by_display()) {
        // No vsync to wait on: pace to the display's rate instead of spinning.
        int rate = backend_->refresh_rate();
        double budget = 1.0 / double(rate > 0 ? rate : std::max(options_.fallback_refresh_rate, 1));
        backend_->sleep(budget - (backend_->seconds() - now));
    }
    return !quit_;
}

}  // namespace eng
