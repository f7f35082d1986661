#include "apps/saltarin/options.hpp"

#include <charconv>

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
           "  --record FILE       record the window play (input, seed, fingerprints) to FILE\n"
           "  --replay FILE       play a recording back, headless or in a window, and report\n"
           "                      the first frame whose state differs from the recorded one\n"
           "  --data DIR          the game's data folder\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --debug-draw        draw the editor overlay and physics shapes (F1 toggles)\n";
}

namespace {

template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string parse_options(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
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
        } else if (a == "--record") {
            if (!value(out.record)) return a + " needs a file";
        } else if (a == "--replay") {
            if (!value(out.replay)) return a + " needs a file";
        } else if (a == "--data") {
            if (!value(out.data_dir)) return a + " needs a folder";
        } else if (a == "--store") {
            if (!value(v)) return a + " needs a path";
            out.store = v;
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
    if (!out.record.empty() && (out.headless || !out.replay.empty()))
        return "--record records a window play: not with --headless or --replay";
    return {};
}

}  // namespace app
