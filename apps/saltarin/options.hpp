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
    std::optional<std::string> store;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    std::optional<std::uint64_t> seed;
    // Web pages; empty: the scenes' own addresses.
    std::string terms_url;
    std::string privacy_url;
    std::string listing_url;
    bool help = false;
};

// Fills options from argv; an error text when an argument is wrong.
std::string parse_options(const std::vector<std::string>& args, Options& out);
// Fills the addresses not given on the command line from SALTARIN_TERMS_URL,
// SALTARIN_PRIVACY_URL and SALTARIN_LISTING_URL; an error text when one is not a web address.
std::string addresses_from_environment(Options& out);
const char* usage();

}  // namespace app
