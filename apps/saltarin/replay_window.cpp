/*
 * Shows a replay in a window, each frame held for its recorded time step. The constructor opens a
 * backend as large as the runtime's screen, and ok() must be true before show() runs, since show()
 * dereferences the backend and its renderer unchecked. The end time of one show() call is kept to
 * pace the next.
 */
#include "apps/saltarin/replay_window.hpp"

#include "engine/core/runtime.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/platform.hpp"

namespace app {

namespace {

// A replay takes no input: only closing the window counts.
class CloseOnly final : public eng::EventSink {
  public:
    bool closed = false;
    void quit_requested() override { closed = true; }
    void output_resized() override {}
    void key_pressed(std::string_view) override {}
    void touch_down(eng::Vec2, int) override {}
    void touch_move(eng::Vec2, int) override {}
    void touch_up(int) override {}
};

}  // namespace

struct ReplayWindow::Impl {
    explicit Impl(eng::Platform& p) : platform(p) {}
    eng::Platform& platform;
    std::unique_ptr<eng::Backend> backend;
    double last = 0.0;
};

ReplayWindow::ReplayWindow(eng::Platform& platform) : impl_(std::make_unique<Impl>(platform)) {
    eng::Vec2 ref = platform.runtime().screen_size();
    eng::WindowOptions options;
    options.title = "Saltarin replay";
    options.width = int(ref.x);
    options.height = int(ref.y);
    options.vsync = false;
    impl_->backend = eng::open_window_backend(options, platform.runtime().log());
    if (impl_->backend) impl_->last = impl_->backend->seconds();
}

ReplayWindow::~ReplayWindow() = default;

bool ReplayWindow::ok() const {
    return impl_->backend && impl_->backend->renderer();
}

bool ReplayWindow::show(float dt) {
    eng::Backend& backend = *impl_->backend;
    CloseOnly sink;
    backend.poll_events(sink);
    if (sink.closed) return false;
    impl_->platform.draw(
        *backend.renderer(),
        eng::ScreenMap(backend.output_size(), impl_->platform.runtime().screen_size()));
    backend.present();
    // Counts from the end of the previous call, so work done between calls is included: with a dt
    // of 16 ms and 10 ms spent, 6 ms are slept. A late frame skips the sleep, and its delay is not
    // made up later because the clock restarts here.
    double spent = backend.seconds() - impl_->last;
    if (spent < dt) backend.sleep(dt - spent);
    impl_->last = backend.seconds();
    return true;
}

}  // namespace app
