#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool debug_draw = false;
    bool dump = false;
    std::string scene;
    std::string script;
    std::string screenshot;
    std::string data_dir;
    std::string record;  // a window play written here at its end
    std::string replay;  // a recorded play fed back
    std::optional<std::string> store;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    std::optional<std::uint64_t> seed;
    bool help = false;
};

// Fills options from argv; an error text when an argument is wrong.
std::string parse_options(const std::vector<std::string>& args, Options& out);
const char* usage();

}  // namespace app
