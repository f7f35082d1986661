#pragma once
// The game booted without a window or sound, as `--headless` runs it: for tools that play it
// from code (fuzzing, soak runs).
#include <string>

#include "engine/platform/platform.hpp"
#include "game/session.hpp"

namespace app {

struct HeadlessGame {
    game::Session session;
    eng::Platform platform;

    HeadlessGame(const std::string& data_dir, const std::string& first_scene)
        : session(eng::RuntimeConfig{data_dir}), platform(session.runtime(), options()) {
        platform.init();
        session.boot(first_scene);
    }

  private:
    static eng::PlatformOptions options() {
        eng::PlatformOptions o;
        o.headless = true;
        return o;
    }
};

}  // namespace app
