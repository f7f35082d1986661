// The game: a window by default, or headless with a script for tests and tools.
#include <fstream>
#include <iostream>

#include "apps/saltarin/driver.hpp"
#include "apps/saltarin/headless_input.hpp"
#include "apps/saltarin/options.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/open_store.hpp"
#include "game/session.hpp"

namespace {

// The first scene: the one asked for, else the start scene, else the first level.
std::string first_scene(const eng::Runtime& rt, const app::Options& o) {
    if (!o.scene.empty()) return o.scene;
    for (const char* name : {"Inicio", "1"})
        if (rt.scene_exists(name)) return name;
    return "Inicio";
}

int run_headless(eng::Platform& platform, const app::Options& o) {
    app::Driver driver(platform.runtime(), o.dt, app::headless_hooks(platform, o.dt), std::cout);
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << o.script << ": cannot be read\n";
            return 2;
        }
        eng::Json script;
        try {
            script = eng::Json::parse(in);
        } catch (const eng::Json::parse_error& e) {
            std::cerr << o.script << ": " << e.what() << "\n";
            return 2;
        }
        std::string error;
        if (!driver.run(script, error)) {
            std::cerr << o.script << ": " << error << "\n";
            return 1;
        }
    }
    if (o.frames > 0) driver.frames(o.frames);
    if (o.dump) std::cout << driver.dump().dump() << "\n";
    if (!o.screenshot.empty() && !platform.screenshot(o.screenshot)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error = app::parse_options({argv + 1, argv + argc}, options);
    if (!error.empty()) {
        std::cerr << error << "\n" << app::usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }

    eng::RuntimeConfig config;
    config.data_dir = options.data_dir.empty() ? SALTARIN_DATA_DIR : options.data_dir;
    if (options.seed) config.seed = *options.seed;

    eng::Log boot_log;
    boot_log.set_echo(true);
    std::unique_ptr<eng::Store> store = eng::open_store(
        eng::resolve_store_path(options.store ? std::optional<std::filesystem::path>(*options.store)
                                              : std::nullopt),
        boot_log);

    game::Session session(config, store.get());
    session.runtime().log().set_echo(true);
    eng::PlatformOptions platform_options;
    platform_options.headless = options.headless;
    platform_options.fullscreen = options.fullscreen;
    platform_options.debug_draw = options.debug_draw;
    eng::Platform platform(session.runtime(), platform_options);
    platform.init();

    if (!session.boot(first_scene(session.runtime(), options))) return 2;
    if (platform.headless()) return run_headless(platform, options);
    int code = platform.run(options.frames);
    if (!options.screenshot.empty() && !platform.screenshot(options.screenshot)) return 1;
    return code;
}
