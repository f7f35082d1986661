// No window: nothing is shown or presented, there are no events, and the clock is the machine's.
// Screenshots still render off-screen.
#include <chrono>
#include <thread>

#include "engine/platform/backend.hpp"
#include "engine/platform/offscreen.hpp"

namespace eng {

namespace {

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(Vec2 reference) : size_(reference) {}

    std::string_view name() const override { return "headless"; }
    bool has_window() const override { return false; }
    // Null for the backend's whole life, so callers test has_window() first, as
    // Platform::run_frame does through headless().
    Renderer* renderer() override { return nullptr; }
    Vec2 output_size() const override { return size_; }
    void present() override {}
    bool paced_by_display() const override { return false; }
    int refresh_rate() const override { return 0; }
    void set_fullscreen(bool) override {}
    void poll_events(EventSink&) override {}
    double seconds() const override {
        using namespace std::chrono;
        // The steady clock never steps back when the system time is set, but its epoch is
        // arbitrary: only differences between two readings mean anything.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double seconds) override {
        // A budget less the time already spent can be negative, as 0.016 - 0.020 is; that returns
        // at once.
        if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    bool screenshot(int width, int height, const DrawFrame& draw, const std::filesystem::path& png,
                    Log& log) override {
        // shot_ starts null and is passed by reference, so the renderer made for one screenshot is
        // kept for the next and remade only at another size.
        return save_offscreen_png(shot_, width, height, draw, png, log);
    }
    bool open_url(const std::string&, std::string& error) override {
        // Platform sets no opener when headless, so Browser::open does not come through here.
        error = "no browser without a window";
        return false;
    }

  private:
    Vec2 size_;
    std::unique_ptr<OffscreenRenderer> shot_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(Vec2 reference) {
    return std::make_unique<HeadlessBackend>(reference);
}

}  // namespace eng
