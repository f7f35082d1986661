// Driver scripts played against a real level: whatever a script holds, it is refused with a
// reason or played, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "apps/saltarin/driver.hpp"
#include "apps/saltarin/headless_game.hpp"
#include "apps/saltarin/headless_input.hpp"
#include "engine/core/runtime.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Keeps one input from playing for hours: frames past this are cut short.
constexpr int kFrameBudget = 600;

// Frames already played this input, checked against the budget.
int frames_played = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static app::HeadlessGame game(SALTARIN_DATA_DIR, "1");
    eng::Runtime& rt = game.session.runtime();
    rt.set_time_scale(1.0f);
    // Without the level every input would pass untried: say so rather than fuzz nothing.
    if (!rt.load_scene_now("1")) {
        std::fprintf(stderr, "script_fuzz: level 1 does not load from %s\n", SALTARIN_DATA_DIR);
        std::abort();
    }

    eng::Json script = eng::Json::parse(data, data + size, nullptr, false);
    if (script.is_discarded()) return 0;
    app::DriverHooks hooks = app::headless_hooks(game.platform, kDt);
    auto frame = hooks.frame;
    frames_played = 0;
    hooks.frame = [frame](float dt) {
        if (frames_played++ < kFrameBudget) frame(dt);
    };
    std::ostringstream out;
    app::Driver driver(rt, kDt, hooks, out);
    std::string error;
    driver.run(script, error);
    return 0;
}
