#include "apps/saltarin/options.hpp"

#include <charconv>
#include <cstdlib>

#include "engine/platform/browser.hpp"

namespace app {

const char* usage() {
    return "usage: saltarin [options]\n"
           "  --headless          no window and no sound; frames advance by --dt\n"
           "  --scene NAME        start in scene NAME instead of the start scene\n"
           "  --script FILE       play a script of presses, waits and checks (headless)\n"
           "  --frames N          run N frames, then stop\n"
           "  --dt SECONDS        frame time of headless runs (default 1/60)\n"
           "  --dump              print the state as JSON at the end\n"
           "  --screenshot FILE   render the final state off-screen to a PNG\n"
           "  --store PATH        the progress database (default: the user's data folder)\n"
           "  --seed N            seed of the random generator\n"
           "  --data DIR          the game's data folder\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --debug-draw        draw the editor overlay and physics shapes (F1 toggles)\n"
           "  --terms-url URL     the terms and conditions page (also SALTARIN_TERMS_URL)\n"
           "  --privacy-url URL   the privacy policy page (also SALTARIN_PRIVACY_URL)\n"
           "  --listing-url URL   the game's store listing page (also SALTARIN_LISTING_URL)\n"
           "Pages are opened only for http:// and https:// addresses.\n";
}

namespace {

template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string web_address(const std::string& what, const std::string& given, std::string& into) {
    if (!eng::is_web_address(given)) return what + " needs an http:// or https:// address";
    into = given;
    return {};
}

}  // namespace

std::string addresses_from_environment(Options& out) {
    struct Setting {
        const char* variable;
        std::string* into;
    };
    for (Setting s : {Setting{"SALTARIN_TERMS_URL", &out.terms_url},
                      Setting{"SALTARIN_PRIVACY_URL", &out.privacy_url},
                      Setting{"SALTARIN_LISTING_URL", &out.listing_url}}) {
        const char* value = std::getenv(s.variable);
        if (!s.into->empty() || !value || !*value) continue;
        if (std::string e = web_address(s.variable, value, *s.into); !e.empty()) return e;
    }
    return {};
}

std::string parse_options(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value would quietly mean the default (the player's own store, say).
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            out.headless = true;
        else if (a == "--fullscreen")
            out.fullscreen = true;
        else if (a == "--debug-draw")
            out.debug_draw = true;
        else if (a == "--dump")
            out.dump = true;
        else if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--scene") {
            if (!value(out.scene)) return a + " needs a scene name";
        } else if (a == "--script") {
            if (!value(out.script)) return a + " needs a file";
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return a + " needs a file";
        } else if (a == "--data") {
            if (!value(out.data_dir)) return a + " needs a folder";
        } else if (a == "--store") {
            if (!value(v)) return a + " needs a path";
            out.store = v;
        } else if (a == "--terms-url" || a == "--privacy-url" || a == "--listing-url") {
            std::string& into = a == "--terms-url"     ? out.terms_url
                                : a == "--privacy-url" ? out.privacy_url
                                                       : out.listing_url;
            if (std::string e = web_address(a, value(v) ? v : std::string(), into); !e.empty())
                return e;
        } else if (a == "--frames") {
            if (!value(v) || !number(v, out.frames) || out.frames < 0)
                return a + " needs a whole number of frames";
        } else if (a == "--dt") {
            if (!value(v) || !number(v, out.dt) || !(out.dt > 0.0f) || out.dt > 1.0f)
                return a + " needs a frame time in seconds, above 0 and at most 1";
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !number(v, s)) return a + " needs a whole number";
            out.seed = s;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    return {};
}

}  // namespace app
