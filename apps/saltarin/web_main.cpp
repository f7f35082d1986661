// The game in a web page: the same session and platform as the desktop's, on the page's canvas,
// with progress in the browser's IndexedDB. The browser calls one frame per display frame, so
// everything lives on the heap past main().
#include <emscripten.h>

#include <algorithm>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/saltarin/driver.hpp"
#include "apps/saltarin/headless_input.hpp"
#include "apps/saltarin/options.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/web/page.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "game/menus/escenas.hpp"
#include "game/session.hpp"

namespace {

// Work time of the latest frames, for the page's frame-time report.
class FrameTimes {
  public:
    void add(double ms) {
        if (ms_.size() < kKept)
            ms_.push_back(ms);
        else
            ms_[next_++ % kKept] = ms;
        ++count_;
    }
    eng::Json json() const {
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double v : sorted) sum += v;
        auto at = [&](double q) {
            return sorted.empty() ? 0.0 : sorted[std::size_t(q * double(sorted.size() - 1))];
        };
        return {{"frames", count_},
                {"mean_ms", sorted.empty() ? 0.0 : sum / double(sorted.size())},
                {"p95_ms", at(0.95)},
                {"max_ms", at(1.0)}};
    }

  private:
    static constexpr std::size_t kKept = 600;
    std::vector<double> ms_;
    std::size_t next_ = 0;
    long count_ = 0;
};

struct WebGame {
    eng::Log boot_log;
    std::unique_ptr<eng::Store> store;
    std::unique_ptr<game::Session> session;
    game::Direcciones addresses;
    std::unique_ptr<eng::Platform> platform;
    std::ostringstream driver_out;
    std::unique_ptr<app::Driver> driver;
    FrameTimes times;
    std::string reply;  // the last answer handed to the page
};

WebGame* the_game = nullptr;  // the page's hooks reach the game through this

void one_frame(void* arg) {
    auto* g = static_cast<WebGame*>(arg);
    double start = emscripten_get_now();
    if (!g->platform->run_frame()) emscripten_cancel_main_loop();
    g->times.add(emscripten_get_now() - start);
}

// The first scene: the one the page asked for when it exists, else the start scene.
std::string first_scene(eng::Runtime& rt, const app::Options& o) {
    if (!o.scene.empty() && rt.scene_exists(o.scene)) return o.scene;
    if (!o.scene.empty()) rt.log().error("no scene \"" + o.scene + "\"; starting at Inicio");
    return "Inicio";
}

}  // namespace

// Hooks for the page's tests: the state as the headless driver dumps it, where a button is on
// the canvas, and the frame times.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* saltarin_state() {
    if (!the_game) return "null";
    the_game->reply = the_game->driver->dump().dump();
    return the_game->reply.c_str();
}

// The centre of a button as fractions of the canvas, and whether a tap can reach it now; null
// for an object that is no button or is not laid out (hidden).
EMSCRIPTEN_KEEPALIVE const char* saltarin_button(const char* key) {
    if (!the_game) return "null";
    eng::Runtime& rt = the_game->session->runtime();
    eng::Json answer;
    eng::Object* o = rt.find_key(key);
    eng::CanvasLayout layout;
    const eng::ScreenMap& screen = the_game->platform->screen();
    layout.build(rt, screen);
    const eng::UiNode* node = o ? layout.find(*o) : nullptr;
    if (node) {
        eng::Vec2 px = screen.to_window(node->rect.centre());
        eng::Vec2 size = screen.window();
        const eng::Button* top = layout.button_at(node->rect.centre());
        answer = {{"x", px.x / size.x},
                  {"y", px.y / size.y},
                  {"reachable", top && &top->object() == o && top->interactable}};
    }
    the_game->reply = answer.dump();
    return the_game->reply.c_str();
}

// One value, as the driver's expectations read it: {"value": V} or {"error": "..."}.
EMSCRIPTEN_KEEPALIVE const char* saltarin_read(const char* what) {
    if (!the_game) return "null";
    std::string error;
    eng::Json value = the_game->driver->read(what, error);
    the_game->reply =
        (error.empty() ? eng::Json{{"value", value}} : eng::Json{{"error", error}}).dump();
    return the_game->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* saltarin_frame_times() {
    if (!the_game) return "null";
    the_game->reply = the_game->times.json().dump();
    return the_game->reply.c_str();
}
}

int main(int argc, char** argv) {
    app::Options options;
    std::string error = app::parse_options({argv + 1, argv + argc}, options);
    if (!error.empty()) std::cerr << error << "\n";

    auto* g = new WebGame;
    g->boot_log.set_echo(true);
    g->store = eng::open_page_store(g->boot_log);

    eng::RuntimeConfig config;
    config.data_dir = "/data";
    if (options.seed) config.seed = *options.seed;
    g->session = std::make_unique<game::Session>(config, g->store.get(), options.ads);
    eng::Runtime& rt = g->session->runtime();
    rt.provide<game::Direcciones>(&g->addresses);
    rt.log().set_echo(true);
    eng::PlatformOptions platform_options;
    g->platform = std::make_unique<eng::Platform>(rt, platform_options);
    if (!g->platform->init()) {
        eng::show_page_notice("This browser cannot show the game (no WebGL canvas).");
        return 1;
    }
    if (!g->session->boot(first_scene(rt, options))) return 2;
    // Nobody reads what a window session fires and plays; the tests' dumps ask for the state.
    g->platform->animation_recorder().set_recording(false);
    g->platform->audio_recorder().set_recording(false);
    const float dt = 1.0f / 60.0f;
    g->driver =
        std::make_unique<app::Driver>(rt, dt, app::headless_hooks(*g->platform, dt), g->driver_out);
    the_game = g;
    emscripten_set_main_loop_arg(&one_frame, g, 0, true);
    return 0;
}
