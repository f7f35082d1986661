// Shows a scene made of engine components: the presentation fixture, or a designer's test scene.
//   scene_viewer [--data DIR] [--headless] [--frames N] [--screenshot FILE.png] [--fullscreen]
//                [--debug-draw] SCENE
// Pictures and sounds come from DIR and from the game's data folder.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/platform.hpp"

namespace {

// Returns the exit code as well, so main can end with it: 2 for a bad command line, against 1 for
// a scene or screenshot that failed.
int usage() {
    std::fprintf(stderr,
                 "usage: scene_viewer [--data DIR] [--headless] [--frames N] "
                 "[--screenshot FILE.png] [--fullscreen] [--debug-draw] SCENE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data = SALTARIN_DATA_DIR, scene, shot;
    int frames = -1;
    eng::PlatformOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag that needs a value but comes last fails its own test, falls through to the final
        // else and ends in usage; so does a second scene name.
        bool more = i + 1 < args.size();
        if (a == "--data" && more) {
            data = args[++i];
        } else if (a == "--frames" && more) {
            // Text that is not a number gives 0, while a negative count acts as if the flag were
            // absent.
            frames = std::atoi(args[++i].c_str());
        } else if (a == "--screenshot" && more) {
            shot = args[++i];
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--debug-draw") {
            options.debug_draw = true;
        } else if (!a.empty() && a[0] != '-' && scene.empty()) {
            scene = a;
        } else {
            return usage();
        }
    }
    if (scene.empty()) return usage();

    eng::register_presentation_components();
    eng::register_physics_components();
    eng::RuntimeConfig config;
    config.data_dir = data;
    eng::Runtime runtime(config);
    runtime.log().set_echo(true);
    // Declared after the runtime it is built on, so it is destroyed first; the platform, declared
    // later still, goes before both.
    eng::PhysicsSystem physics(runtime);
    runtime.add_system(&physics);
    runtime.provide<eng::PhysicsSystem>(&physics);

    const std::filesystem::path game = SALTARIN_DATA_DIR;
    options.picture_dirs = {game / "pictures"};
    options.sound_dirs = {game / "sounds"};
    // Without --data the two paths are equal and the game's folders are listed once; otherwise
    // DIR's folders follow the game's.
    if (std::filesystem::path(data) != game) {
        options.picture_dirs.push_back(std::filesystem::path(data) / "pictures");
        options.sound_dirs.push_back(std::filesystem::path(data) / "sounds");
    }
    eng::Platform platform(runtime, options);
    platform.init();
    if (!runtime.load_scene_now(scene)) return 1;

    if (platform.headless()) {
        // Steps are fixed at a sixtieth of a second, so 120 frames advance the scene by two
        // seconds whatever the real time. Without --frames one frame runs; --frames 0 runs none.
        for (int i = 0; i < (frames < 0 ? 1 : frames); ++i) platform.frame(1.0f / 60.0f);
    } else {
        platform.run();
    }
    // Taken after the frames or the window's run have ended, so the picture shows the final state.
    if (!shot.empty() && !platform.screenshot(shot)) return 1;
    return 0;
}
