// A bot at the controls: random keys, touches and presses over every scene of the game, as
// long as SALTARIN_SOAK_SECONDS says (a few seconds in the suite). Nothing may crash, and the
// sanitizers watch every frame. (Memory over many loads: tests/load.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/saltarin/headless_game.hpp"
#include "apps/saltarin/headless_input.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"

namespace app {
namespace {

constexpr float kDt = 1.0f / 60.0f;

std::vector<std::string> scenes() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(SALTARIN_DATA_DIR "/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

double env_seconds(const char* name, double fallback) {
    const char* s = std::getenv(name);
    return s != nullptr ? std::atof(s) : fallback;
}

// A tap on one of the buttons of the scene, shown or not (a hidden one takes no tap).
void press_any(eng::Runtime& rt, DriverHooks& hooks, std::mt19937& rng) {
    std::vector<std::string> keys;
    rt.for_each_object([&](eng::Object& o) {
        if (o.get<eng::Button>() != nullptr) keys.push_back(o.path());
    });
    if (!keys.empty()) hooks.press(keys[rng() % keys.size()]);
}

TEST(BotSoak, RandomPlayOverEveryScene) {
    HeadlessGame game(SALTARIN_DATA_DIR, "1");
    eng::Runtime& rt = game.session.runtime();
    DriverHooks hooks = headless_hooks(game.platform, kDt);
    const std::vector<std::string> keys = {
        "Q", "E", "A",      "D",   "M",    "P",     "Return", "R",    "H",      "V",        "1",
        "2", "3", "Escape", "Tab", "Left", "Right", "Up",     "Down", "PageUp", "PageDown", "T"};
    std::mt19937 rng(std::random_device{}());
    const auto seed = rng();
    rng.seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto names = scenes();
    ASSERT_FALSE(names.empty());
    const double per_scene = env_seconds("SALTARIN_SOAK_SECONDS", 12.0) / double(names.size());

    long long frames = 0;
    std::set<std::string> visited;
    for (const auto& name : names) {
        ASSERT_TRUE(rt.load_scene_now(name)) << name;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(per_scene);
        bool finger = false;
        while (std::chrono::steady_clock::now() < until) {
            switch (rng() % 8) {
                case 0:
                case 1:
                    hooks.key(keys[rng() % keys.size()]);
                    break;
                case 2:
                    finger = !finger;
                    hooks.touch(finger, {float(rng() % 1280), float(rng() % 720)});
                    break;
                case 3:
                    press_any(rt, hooks, rng);
                    break;
                case 4:
                    // Now and then back to the scene, wherever the keys led.
                    if (rng() % 200 == 0) rt.load_scene_now(name);
                    break;
                default:
                    break;
            }
            hooks.frame(kDt);
            ++frames;
            visited.insert(rt.scene_name());
        }
    }
    EXPECT_GT(frames, 0);
    std::string seen;
    for (const auto& v : visited) seen += " " + v;
    std::cout << frames << " frames of random play, seed " << seed << "; scenes played:" << seen
              << "\n";
}

}  // namespace
}  // namespace app
