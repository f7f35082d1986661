// The game: a window by default, or headless with a script for tests and tools.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "apps/saltarin/driver.hpp"
#include "apps/saltarin/headless_input.hpp"
#include "apps/saltarin/options.hpp"
#include "apps/saltarin/replay.hpp"
#include "apps/saltarin/replay_window.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/open_store.hpp"
#include "game/menus/escenas.hpp"
#include "game/session.hpp"

namespace {

// The first scene: the one asked for, else the start scene, else the first level.
std::string first_scene(const eng::Runtime& rt, const app::Options& o) {
    // A scene asked for by name is returned without a check, so a wrong name is left for the boot
    // to report. Otherwise "Inicio" is tried, then "1".
    if (!o.scene.empty()) return o.scene;
    for (const char* name : {"Inicio", "1"})
        if (rt.scene_exists(name)) return name;
    // With neither scene present the start scene's name is still returned, so the boot fails on a
    // name that means something to the reader.
    return "Inicio";
}

// Script, extra frames, dump and screenshot run in that order, so the last two show the state
// after all the rest. Returns 2 for a script that can't be read or parsed, and 1 for a script that
// failed or a screenshot that wasn't made. A failed script ends the run before the dump.
int run_headless(eng::Platform& platform, const app::Options& o) {
    app::Driver driver(platform.runtime(), o.dt, app::headless_hooks(platform, o.dt), std::cout);
    if (!o.script.empty()) {
        // The overload with an error code reports a bad path by returning false instead of
        // throwing. A folder is turned away here too, since on some systems it can be opened as a
        // stream and would only fail later, as bad JSON.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.script, ec)) {
            std::cerr << o.script << ": not a file that can be read\n";
            return 2;
        }
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << o.script << ": cannot be read\n";
            return 2;
        }
        eng::Json script;
        try {
            script = eng::Json::parse(in);
        } catch (const eng::Json::exception& e) {
            // Syntax errors, and numbers out of range such as 1e999.
            std::cerr << o.script << ": " << e.what() << "\n";
            return 2;
        }
        std::string error;
        if (!driver.run(script, error)) {
            std::cerr << o.script << ": " << error << "\n";
            return 1;
        }
    }
    // Without --frames the count is -1, so no frames are added to those the script ran; 0 adds
    // none either.
    if (o.frames > 0) driver.frames(o.frames);
    if (o.dump) std::cout << driver.dump().dump() << "\n";
    if (!o.screenshot.empty() && !platform.screenshot(o.screenshot)) return 1;
    return 0;
}

// Failure comes back through `error`, not as an exception: the last argument of parse turns
// exceptions off, and bad syntax then gives a discarded value. Test `error` before using the
// result, which is null JSON when the file can't be opened.
eng::Json read_json(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return {};
    }
    eng::Json j = eng::Json::parse(in, nullptr, false);
    if (j.is_discarded()) error = file + ": not JSON";
    return j;
}

// A recorded play fed back from its own start: its seed, its stored progress, its scene.
int run_replay(const app::Options& o, const std::filesystem::path& data_dir) {
    std::string error;
    eng::Json j = read_json(o.replay, error);
    app::Recording r;
    if (error.empty()) error = app::from_json(j, r);
    if (!error.empty()) {
        std::cerr << o.replay << ": " << error << "\n";
        return 2;
    }
    // Checked before a session is built. A recording that can't be read ends with 2, one that
    // doesn't fit this game with 1.
    std::string fit = app::check_fit(r, data_dir);
    if (!fit.empty()) {
        std::cerr << o.replay << ": " << fit << "\n";
        return 1;
    }
    // Seed, store and scene come from the recording, so --seed, --store and --scene have no effect
    // on a replay, and the player's own progress isn't opened.
    eng::RuntimeConfig config;
    config.data_dir = data_dir;
    config.seed = r.seed;
    // Declared before the session that is given its address, so it is destroyed after it.
    eng::MemoryStore store;
    for (const auto& [k, v] : r.store) store.set_int(k, v);
    game::Session session(config, &store);
    eng::PlatformOptions platform_options;
    // Headless even when the replay is watched: the window is then the separate ReplayWindow, and
    // the platform steps the same way in both cases.
    platform_options.headless = true;
    eng::Platform platform(session.runtime(), platform_options);
    platform.init();
    if (!session.boot(r.scene)) return 2;
    if (o.headless) return app::replay(platform, r, {});
    app::ReplayWindow window(platform);
    if (!window.ok()) return 2;
    // replay calls the lambda at most once for each recorded frame, in order, so this counter
    // keeps pace with replay's own index: the first call shows with the step of frames[0]. It
    // can't run past the end.
    std::size_t frame = 0;
    return app::replay(platform, r, [&] { return window.show(r.frames[frame++].dt); });
}

// A file that couldn't be opened leaves the stream failed; the write then does nothing and the
// test after it reports the error, so opening needs no test of its own.
bool write_recording(const app::Recording& r, const std::string& file) {
    std::ofstream out(file);
    out << app::to_json(r).dump() << "\n";
    if (!out) {
        std::cerr << file << ": cannot be written\n";
        return false;
    }
    std::cout << "recorded " << r.frames.size() << " frames to " << file << "\n";
    return true;
}

}  // namespace

static int run_game(int argc, char** argv) {
    app::Options options;
    std::string error = app::apply_environment(std::getenv, options);
    // Runs second on the same Options, so a flag replaces what a variable set. The range skips
    // argv[0], the program's name.
    if (error.empty()) error = app::parse_options({argv + 1, argv + argc}, options);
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
    // A replay leaves here, before --seed is applied and before the progress store is opened.
    if (!options.replay.empty()) return run_replay(options, config.data_dir);
    if (options.seed) config.seed = *options.seed;

    eng::Log boot_log;
    boot_log.set_echo(true);
    std::unique_ptr<eng::Store> store;
    // The log is a parameter because the two callers differ: a headless run opens the store at
    // once and writes to the echoing boot_log, while the preload step collects the lines in
    // store_log, to be printed after the window's.
    auto open_progress = [&](eng::Log& log) {
        store = eng::open_store(
            eng::resolve_store_path(options.store
                                        ? std::optional<std::filesystem::path>(*options.store)
                                        : std::nullopt),
            log);
    };
    // With a window the store opens (a file and its syncs) with the data, beside the window's
    // creation; nothing reads it before the first scene boots. Its lines follow the window's.
    eng::Log store_log;
    if (options.headless) open_progress(boot_log);

    // In a window run `store` is still null here; set_store hands over the real one once
    // platform.init() has returned.
    game::Session session(config, store.get(), options.ads);
    game::Direcciones addresses{options.terms_url, options.privacy_url, options.listing_url};
    session.runtime().provide<game::Direcciones>(&addresses);
    session.runtime().log().set_echo(true);
    const std::string scene = first_scene(session.runtime(), options);
    eng::PlatformOptions platform_options;
    platform_options.headless = options.headless;
    platform_options.fullscreen = options.fullscreen;
    platform_options.debug_draw = options.debug_draw;
    // The first scene and its templates parsed while the window opens; the load then finds them.
    platform_options.preload = [&session, &scene, &store, &store_log, &open_progress] {
        // Already open in a headless run. The lambda holds references to locals of run_game, so
        // those have to stay alive and in place for as long as the platform may call it.
        if (!store) open_progress(store_log);
        std::string ignored;  // a bad scene is reported by the load itself
        session.runtime().loader().cached_scene(scene, ignored);
    };
    eng::Platform platform(session.runtime(), platform_options);
    platform.init();
    // From here on the code reads what the preload step wrote, so this and set_store have to stay
    // after init().
    for (const eng::LogEntry& e : store_log.entries()) boot_log.write(e.level, e.text);
    session.runtime().set_store(store.get());

    // The start is captured after the real store is set and before the boot, so a boot that
    // changes progress can't alter the values a replay starts from.
    std::optional<app::Recorder> recorder;
    if (!options.record.empty()) {
        app::Recording start;
        start.scene = scene;
        start.seed = config.seed;
        start.data_hash = app::data_hash(config.data_dir);
        start.build_hash = app::build_hash();
        start.store = session.runtime().store().entries();
        recorder.emplace(session.runtime(), start);
    }
    if (!session.boot(scene)) return 2;
    // parse_options refuses --record together with --headless, so a headless platform at this
    // point means that the window failed to open.
    if (recorder && platform.headless()) {
        std::cerr << "--record records a window play, and no window could be opened\n";
        return 2;
    }
    // Asks the platform, not the options: a run that wanted a window and didn't get one continues
    // here as a headless run.
    if (platform.headless()) return run_headless(platform, options);
    // Nobody reads what a window session fires and plays.
    platform.animation_recorder().set_recording(false);
    platform.audio_recorder().set_recording(false);
    if (recorder) platform.input().set_tap(&*recorder);
    int code = platform.run(options.frames);
    // The recorder is declared after the platform and so destroyed before it; the tap must not
    // point at it by then.
    platform.input().set_tap(nullptr);
    if (recorder && !write_recording(recorder->finish(), options.record)) return 1;
    if (!options.screenshot.empty() && !platform.screenshot(options.screenshot)) return 1;
    return code;
}

// Whatever goes wrong ends the run with one line and a failure, never an abort.
int main(int argc, char** argv) {
    try {
        return run_game(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "saltarin: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "saltarin: unexpected failure\n";
    }
    // Reached only from the handlers above, as a run that ends normally returns from inside the
    // try.
    return 3;
}
