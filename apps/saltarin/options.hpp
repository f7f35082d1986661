#pragma once
// Command-line options of the game.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/ads_settings.hpp"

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
    game::AdsSettings ads;
};

// Fills options from argv; an error text when an argument is wrong.
std::string parse_options(const std::vector<std::string>& args, Options& out);
const char* usage();
// The SALTARIN_ADS_* variables and the page addresses SALTARIN_TERMS_URL, SALTARIN_PRIVACY_URL
// and SALTARIN_LISTING_URL, read through `getenv`; flags given later override them. An error text
// when a value is wrong (an address must be http:// or https://).
std::string apply_environment(const std::function<const char*(const char*)>& getenv, Options& out);

}  // namespace app
