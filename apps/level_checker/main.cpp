// The level checker: finds, for each level named, a robust winning line and a robust line with
// all three stars, prints them with their margins and keeps them in data/lines/N.json.
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <thread>

#include "apps/level_checker/search.hpp"

namespace {

// Goes to standard output for --help and to standard error after a bad argument. The defaults are
// spelled out by hand, so changing an option's default means changing this text too.
const char* kUsage =
    "usage: level_checker [options] LEVEL...\n"
    "  Searches each level for a winning line within its move budget and a line that takes\n"
    "  all three stars; a line counts only if it still reaches its goal in at least 9 of 10\n"
    "  replays with every wait shifted at random by up to 50 ms. The lines are written to\n"
    "  DATA/lines/LEVEL.json. Exits 1 when a level cannot be proven.\n"
    "  --jobs N          worker processes (default: every core)\n"
    "  --seed N          seed of the shifted plays and replays (default 1)\n"
    "  --data DIR        the game's data folder\n"
    "  --beam N          lines kept at each depth of the search (default 16)\n"
    "  --max-presses N   the longest line tried (default 16)\n"
    "  --shifted N       shifted plays of each candidate while searching (default 3)\n"
    "  --goal G          only the line for G: win or three_stars (no line is written)\n"
    "  --prefix FILE     grow only lines that begin with the line in FILE (a JSON line:\n"
    "                    {\"start_wait\": S, \"presses\": [...]}): a long level found stretch\n"
    "                    by stretch\n"
    "  --route FILE      lead the search through waypoints the ball must reach in order (a\n"
    "                    JSON list: [{\"point\": [x, y], \"radius\": r, \"name\": \"spring\"}],\n"
    "                    world units, the name optional): lines rank first by the waypoints\n"
    "                    reached, then by nearness to the next, and past the last one by the\n"
    "                    usual score (the saw nearing the enemy, height, stars)\n"
    "  --verify          replay the kept lines instead of searching\n"
    "  --trace           with --verify: how each shifted replay ends\n"
    "  --no-write        do not write the lines found\n"
    "  --quiet           no progress\n";

// What the command line asks for. check() copies `search` for each level and fills in the level's
// name and the progress callback, which parse() leaves alone.
struct Args {
    lines::SearchOptions search;
    std::vector<std::string> levels;
    bool verify = false;
    bool trace = false;
    std::string goals;  // empty: both
    bool write = true;
    bool quiet = false;
    bool help = false;
};

// The whole text must be a number that fits T: "12" passes, while "12x", "+12" and an empty text
// fail. `out` may already be changed on failure, as "12x" stores 12 before the end check refuses
// it, so callers must give up on false.
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Returns an error text, or an empty one when the arguments are usable. The first error ends
// parsing, options and levels may be mixed in any order, and a repeated option takes its last
// value.
std::string parse(int argc, char** argv, Args& a) {
    // hardware_concurrency() may return 0 when the count is unknown; at least one worker is
    // needed.
    a.search.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    a.search.data_dir = SALTARIN_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Moves `i` onto the option's value, so the loop does not read it again as a level. The
        // bound is checked first, which makes an option at the very end fail instead of reading
        // past argv.
        auto value = [&](auto& out) { return i + 1 < argc && number(std::string(argv[++i]), out); };
        if (s == "--help" || s == "-h")
            a.help = true;
        else if (s == "--verify")
            a.verify = true;
        else if (s == "--trace")
            a.trace = true;
        else if (s == "--no-write")
            a.write = false;
        else if (s == "--quiet")
            a.quiet = true;
        else if (s == "--jobs") {
            if (!value(a.search.jobs) || a.search.jobs < 1) return s + " needs a number, 1 or more";
        } else if (s == "--seed") {
            if (!value(a.search.seed) || a.search.seed == 0) return s + " needs a number above 0";
        } else if (s == "--beam") {
            if (!value(a.search.beam) || a.search.beam < 1) return s + " needs a number, 1 or more";
        } else if (s == "--max-presses") {
            if (!value(a.search.max_presses) || a.search.max_presses < 1)
                return s + " needs a number, 1 or more";
        } else if (s == "--shifted") {
            if (!value(a.search.shifted_plays) || a.search.shifted_plays < 0)
                return s + " needs a number, 0 or more";
        } else if (s == "--goal") {
            // Looks at the next argument before taking it; `i` moves only once the goal is known
            // to be valid.
            if (i + 1 >= argc ||
                (std::string(argv[i + 1]) != "win" && std::string(argv[i + 1]) != "three_stars"))
                return s + " needs win or three_stars";
            a.goals = argv[++i];
        } else if (s == "--prefix") {
            if (i + 1 >= argc) return s + " needs a file";
            std::ifstream in(argv[++i]);
            // Parsing without exceptions gives a discarded value on bad JSON, so a file that
            // cannot be opened and one that is not JSON share one message. A valid JSON value that
            // is no line gets its reason from from_json() below.
            eng::Json j = eng::Json::parse(in, nullptr, false);
            if (!in || j.is_discarded()) return std::string("cannot read a line from ") + argv[i];
            std::string why = lines::from_json(j, a.search.prefix);
            if (!why.empty()) return std::string(argv[i]) + ": " + why;
        } else if (s == "--route") {
            if (i + 1 >= argc) return s + " needs a file";
            // read_route() already names the file in its error text, so nothing is put before it
            // here, unlike for --prefix.
            std::string why = lines::read_route(argv[++i], a.search.route);
            if (!why.empty()) return why;
        } else if (s == "--data") {
            if (i + 1 >= argc) return s + " needs a folder";
            a.search.data_dir = argv[++i];
        } else if (!s.empty() && s[0] == '-') {
            return "unknown option '" + s + "'";
        } else {
            // Levels are not checked here: a name that does not exist shows up as an error when
            // check() tries to read or load it.
            a.levels.push_back(s);
        }
    }
    if (!a.help && a.levels.empty()) return "name at least one level";
    return {};
}

std::string describe(const lines::Line& line) {
    std::string out = "wait " + std::to_string(line.start_wait).substr(0, 4);
    for (const auto& p : line.presses)
        out += ", " + p.button + " " + std::to_string(p.wait).substr(0, 4);
    return out;
}

// The results sit beside the line's own fields, so the object still reads back as a line. Moves
// and stars come from the exact play, while `robust` counts the shifted replays that reached the
// goal.
eng::Json kept(const lines::Verdict& v, int replays) {
    eng::Json j = lines::to_json(v.line);
    j["moves_left"] = v.exact.moves_left;
    j["stars"] = v.exact.stars;
    j["robust"] = v.robust;
    j["replays"] = replays;
    return j;
}

// Moves, stars and hearts are those of the exact play; only the last figure comes from the shifted
// replays.
void report(const std::string& level, lines::Goal goal, const lines::Verdict& v, int replays) {
    std::cout << "level " << level << ", " << lines::goal_name(goal) << ": " << describe(v.line)
              << "\n  " << v.line.presses.size() << " presses, " << v.exact.moves_left
              << " moves left, " << v.exact.stars << " stars, " << v.exact.hearts
              << " hearts; robust in " << v.robust << " of " << replays << " shifted replays\n";
}

// Uses the same seeds as verify(), so each row explains one replay of the verdict: with seed 1,
// the row for replay 1 is played with seed 1001. The replays run here one after another, each in a
// fresh session.
void trace(const lines::SearchOptions& opt, const lines::Line& line) {
    for (int r = 0; r < opt.replays; ++r) {
        std::string error;
        lines::Outcome o =
            lines::replay(opt.data_dir, opt.level, line, lines::replay_seed(opt.seed, r), error);
        std::cout << "  replay " << r + 1 << ": "
                  << (o.won    ? "won"
                      : o.lost ? "lost"
                               : "not won")
                  << (o.refused ? ", a press refused" : "") << ", " << o.stars << " stars, "
                  << o.moves_left << " moves left, " << o.hearts << " hearts, frame " << o.frame
                  << "\n";
    }
}

// Searches (or replays the kept lines of) one level; false when it is not proven.
bool check(const Args& a, const std::string& level) {
    // A copy for each level, so the name and the callback set here do not carry over to the next
    // one.
    lines::SearchOptions opt = a.search;
    opt.level = level;
    // Progress goes to standard error, which keeps standard output to the results. The callback
    // holds `level` by reference and must not outlive this call.
    if (!a.quiet)
        opt.progress = [&](const std::string& m) { std::cerr << level << ": " << m << "\n"; };
    lines::KeptLines old;
    // The kept file is read once for both goals; if it cannot be read, the level fails before any
    // replay.
    if (a.verify) {
        std::string e = lines::read_kept_lines(lines::kept_lines_path(opt.data_dir, level), old);
        if (!e.empty()) {
            std::cerr << "level " << level << ": " << e << "\n";
            return false;
        }
    }
    // The goal keys added below are the ones read_kept_lines() looks for; it passes over the level
    // and the seed.
    eng::Json out = {{"level", level}, {"seed", opt.seed}};
    bool proven = true;
    for (lines::Goal goal : {lines::Goal::Win, lines::Goal::ThreeStars}) {
        if (!a.goals.empty() && a.goals != (goal == lines::Goal::Win ? "win" : "three_stars"))
            continue;
        const char* key = goal == lines::Goal::Win ? "win" : "three_stars";
        lines::SearchResult r;
        if (a.verify) {
            const auto& line = goal == lines::Goal::Win ? old.win : old.three_stars;
            if (!line) {
                r.error = std::string("no kept line for ") + lines::goal_name(goal);
            } else {
                r.verdict = lines::verify(opt, goal, *line);
                if (a.trace) trace(opt, *line);
                r.found = lines::proven(r.verdict, goal, opt);
                // An incomplete run is told apart first: with reports missing, the robust count
                // would be too low to say anything about the line.
                if (!r.verdict.complete)
                    r.error = "a worker process could not be started or failed; no verdict";
                else if (!r.found)
                    r.error = std::string("the kept line for ") + lines::goal_name(goal) +
                              " holds in " + std::to_string(r.verdict.robust) + " of " +
                              std::to_string(opt.replays) + " shifted replays";
            }
        } else {
            r = lines::search(opt, goal);
        }
        // One goal failing does not stop the other from being tried and reported, but it does keep
        // the file from being written.
        if (!r.found) {
            std::cerr << "level " << level << " is not proven: " << r.error << "\n";
            proven = false;
            continue;
        }
        report(level, goal, r.verdict, opt.replays);
        out[key] = kept(r.verdict, opt.replays);
    }
    // The file is replaced as a whole, so it is written only when both goals were searched and
    // proven. After --goal, `out` would hold one line at most and the other kept line would be
    // lost.
    if (proven && a.write && !a.verify && a.goals.empty()) {
        std::filesystem::path file = lines::kept_lines_path(opt.data_dir, level);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream f(file);
        f << out.dump(2) << "\n";
        if (!f) {
            std::cerr << file.string() << ": cannot be written\n";
            return false;
        }
        std::cout << "  kept in " << file.string() << "\n";
    }
    return proven;
}

}  // namespace

// Exits 0 when every level is proven, 1 when some level is not, and 2 when the arguments are
// wrong.
int main(int argc, char** argv) {
    Args a;
    std::string error = parse(argc, argv, a);
    // Errors come before help, so --help beside an unknown option still ends with 2.
    if (!error.empty()) {
        std::cerr << error << "\n" << kUsage;
        return 2;
    }
    if (a.help) {
        std::cout << kUsage;
        return 0;
    }
    bool all = true;
    // check() stands on the left of && so that it runs for each level, even after one has failed;
    // the other way round, the first failure would skip the rest.
    for (const std::string& level : a.levels) all = check(a, level) && all;
    return all ? 0 : 1;
}
