/*
 * Fills one Options value from environment variables and from command-line arguments. A table of
 * ads settings pairs each flag with its variable and with one function that checks and stores the
 * value, so both sources obey the same rules. Both passes return an error text, empty on success,
 * and stop at the first wrong value, with what was stored before it left in place. For flags to
 * win, apply_environment has to run before parse_options on the same Options.
 */
#include "apps/saltarin/options.hpp"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <type_traits>

#include "engine/core/number_text.hpp"
#include "engine/platform/browser.hpp"

namespace app {

// The defaults quoted in this text, such as 1/60 for --dt, are plain words: a default changed in
// Options or AdsSettings has to be changed here by hand.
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
           "  --debug-draw        draw the editor overlay and physics shapes (F1 toggles)\n"
           "  --terms-url URL     the terms and conditions page (also SALTARIN_TERMS_URL)\n"
           "  --privacy-url URL   the privacy policy page (also SALTARIN_PRIVACY_URL)\n"
           "  --listing-url URL   the game's store listing page (also SALTARIN_LISTING_URL)\n"
           "Pages are opened only for http:// and https:// addresses.\n"

           "simulated rewarded videos (each also a variable, flags win):\n"
           "  --ads-unit ID            rewarded ad unit id          SALTARIN_ADS_UNIT\n"
           "  --ads-fail-loads N|all   the first N loads fail       SALTARIN_ADS_FAIL_LOADS\n"
           "  --ads-no-fill            loads bring neither ad nor error  SALTARIN_ADS_NO_FILL=1\n"
           "  --ads-fail-open          videos fail to open          SALTARIN_ADS_FAIL_OPEN=1\n"
           "  --ads-fail-init N        the first N SDK start-ups fail  SALTARIN_ADS_FAIL_INIT\n"
           "  --ads-load-time S        seconds a load takes (0.5)   SALTARIN_ADS_LOAD_TIME\n"
           "  --ads-video-length S     seconds of a video (5)       SALTARIN_ADS_VIDEO_LENGTH\n"
           "  --ads-close-after S      the player closes each video after S seconds, before\n"
           "                           its end no reward            SALTARIN_ADS_CLOSE_AFTER\n";
}

namespace {

// Succeeds only when the whole text is a number. For integers from_chars stops at the first
// character that doesn't fit: "12x" stores 12, stops before the x and returns false, so a caller
// must not use `out` after a failure. A number too large for T fails as well, and an unsigned T
// takes no minus sign.
template <class T>
bool number(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        std::optional<double> v = eng::parse_double(text);
        if (v) out = T(*v);
        return v.has_value();
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// Returns an error text, or an empty string after storing the address. `what` is the flag or
// variable to name in the message; `into` keeps its old value when the address is refused.
std::string web_address(const std::string& what, const std::string& given, std::string& into) {
    if (!eng::is_web_address(given)) return what + " needs an http:// or https:// address";
    into = given;
    return {};
}

// One ads setting, from a flag or a variable; an error text when the value is wrong.
struct AdsSetting {
    const char* flag;
    const char* variable;
    // False for a switch: as a flag it stands alone and doesn't use up the next argument, but its
    // variable still needs a value such as 1 or 0.
    bool takes_value;
    // Returns false for a value it refuses. It may have stored that value already, so callers stop
    // with an error instead of going on.
    std::function<bool(const std::string&, game::AdsSettings&)> apply;
};

// Accepts 0 to 3600 inclusive. The test is written as !(v >= 0) because that also refuses NaN,
// which would pass v < 0 unnoticed.
bool seconds(const std::string& text, float& out) {
    float v = 0.0f;
    if (!number(text, v) || !(v >= 0.0f) || v > 3600.0f) return false;
    out = v;
    return true;
}

// The result says whether the text was understood, not whether the setting is on: "0" stores false
// and returns true. Empty text counts as off. Another word, such as "on", returns false and leaves
// `out` alone.
bool on_off(const std::string& text, bool& out) {
    if (text == "1" || text == "true" || text == "yes") return out = true;
    if (text == "0" || text == "false" || text == "no" || text.empty()) return !(out = false);
    return false;
}

// Built on the first call and kept until the program ends, so the pointers ads_flag returns into
// it stay valid.
const std::vector<AdsSetting>& ads_settings() {
    using S = game::AdsSettings;
    static const std::vector<AdsSetting> all = {
        {"--ads-unit", "SALTARIN_ADS_UNIT", true,
         [](const std::string& v, S& s) {
             s.ad_unit_id = v;
             return !v.empty();
         }},
        {"--ads-fail-loads", "SALTARIN_ADS_FAIL_LOADS", true,
         [](const std::string& v, S& s) {
             // The stored -1 stands for "all", and comparing it with 0 makes the result true. A
             // typed "-1" is refused by the next line, so "all" is the one accepted way to get it.
             if (v == "all") return (s.simulated.fail_loads = -1) < 0;
             return number(v, s.simulated.fail_loads) && s.simulated.fail_loads >= 0;
         }},
        {"--ads-no-fill", "SALTARIN_ADS_NO_FILL", false,
         [](const std::string& v, S& s) { return on_off(v, s.simulated.no_fill); }},
        {"--ads-fail-open", "SALTARIN_ADS_FAIL_OPEN", false,
         [](const std::string& v, S& s) { return on_off(v, s.simulated.fail_open); }},
        {"--ads-fail-init", "SALTARIN_ADS_FAIL_INIT", true,
         [](const std::string& v, S& s) {
             return number(v, s.simulated.fail_init) && s.simulated.fail_init >= 0;
         }},
        {"--ads-load-time", "SALTARIN_ADS_LOAD_TIME", true,
         [](const std::string& v, S& s) { return seconds(v, s.simulated.load_seconds); }},
        {"--ads-video-length", "SALTARIN_ADS_VIDEO_LENGTH", true,
         [](const std::string& v, S& s) {
             // Unlike the other two times a video's length can't be 0: "0" passes seconds() and is
             // stopped by the second test.
             return seconds(v, s.simulated.video_seconds) && s.simulated.video_seconds > 0.0f;
         }},
        {"--ads-close-after", "SALTARIN_ADS_CLOSE_AFTER", true,
         [](const std::string& v, S& s) { return seconds(v, s.simulated.close_after); }},
    };
    return all;
}

// Null means that the flag isn't an ads setting, and parse_options then reports it as unknown.
const AdsSetting* ads_flag(const std::string& flag) {
    for (const AdsSetting& a : ads_settings())
        if (flag == a.flag) return &a;
    return nullptr;
}

}  // namespace

std::string apply_environment(const std::function<const char*(const char*)>& getenv, Options& out) {
    for (const AdsSetting& a : ads_settings()) {
        // Null means the variable isn't set, and the setting keeps its value. A variable set to an
        // empty text still goes to apply: that turns a switch off, but is an error for the ad unit
        // and for the counts.
        const char* value = getenv(a.variable);
        if (value && !a.apply(value, out.ads))
            return std::string(a.variable) + ": '" + value + "' is not a valid value";
    }
    // Pairs a variable with the field it fills, so that one loop serves all three addresses.
    struct Address {
        const char* variable;
        std::string* into;
    };
    for (Address s : {Address{"SALTARIN_TERMS_URL", &out.terms_url},
                      Address{"SALTARIN_PRIVACY_URL", &out.privacy_url},
                      Address{"SALTARIN_LISTING_URL", &out.listing_url}}) {
        const char* value = getenv(s.variable);
        // An empty address counts as not set, in contrast to the ads variables above.
        if (!value || !*value) continue;
        if (std::string e = web_address(s.variable, value, *s.into); !e.empty()) return e;
    }
    return {};
}

// Arguments are read from left to right, so a flag given twice keeps its last value.
std::string parse_options(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value would quietly mean the default (the player's own store, say).
        auto value = [&](std::string& into) -> bool {
            // Taking a value moves `i` past it, so the loop doesn't read it as a flag. Whatever
            // follows is taken as it is: "--scene --dump" asks for a scene named "--dump". `a` is
            // bound to the flag's own element and still names it in the messages afterwards.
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
        } else if (a == "--record") {
            if (!value(out.record)) return a + " needs a file";
        } else if (a == "--replay") {
            if (!value(out.replay)) return a + " needs a file";
        } else if (a == "--data") {
            if (!value(out.data_dir)) return a + " needs a folder";
        } else if (a == "--store") {
            // Read into `v` first, so the optional stays empty unless a path was given; empty is
            // what selects the default place.
            if (!value(v)) return a + " needs a path";
            out.store = v;
        } else if (a == "--terms-url" || a == "--privacy-url" || a == "--listing-url") {
            std::string& into = a == "--terms-url"     ? out.terms_url
                                : a == "--privacy-url" ? out.privacy_url
                                                       : out.listing_url;
            // A missing value is passed on as an empty string, so web_address gives the one
            // message for both a missing and a wrong address.
            if (std::string e = web_address(a, value(v) ? v : std::string(), into); !e.empty())
                return e;
        } else if (a == "--frames") {
            // The order matters: `v` is parsed only once a value was found, and the range is
            // tested only once it parsed. 0 is accepted; the default of -1 can't be typed.
            if (!value(v) || !number(v, out.frames) || out.frames < 0)
                return a + " needs a whole number of frames";
        } else if (a == "--dt") {
            // Written as !(dt > 0) so that NaN is refused along with zero and negative times.
            if (!value(v) || !number(v, out.dt) || !(out.dt > 0.0f) || out.dt > 1.0f)
                return a + " needs a frame time in seconds, above 0 and at most 1";
        } else if (a == "--seed") {
            // Parsed as unsigned, so "-5" is refused, and set in the options only on success: main
            // takes a filled optional as a request to replace the default seed.
            std::uint64_t s = 0;
            if (!value(v) || !number(v, s)) return a + " needs a whole number";
            out.seed = s;
        } else if (const AdsSetting* ads = ads_flag(a)) {
            // A switch is the same as its variable set to 1.
            if (ads->takes_value && !value(v)) return a + " needs a value";
            // The conditional yields a temporary string, which the const reference keeps alive
            // until the end of this block.
            const std::string& given = ads->takes_value ? v : std::string("1");
            if (!ads->apply(given, out.ads)) return a + ": '" + given + "' is not a valid value";
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    // Tested after the loop, so the order of the flags doesn't matter. --replay together with
    // --headless is allowed.
    if (!out.record.empty() && (out.headless || !out.replay.empty()))
        return "--record records a window play: not with --headless or --replay";
    return {};
}

}  // namespace app
