#pragma once
// The search for robust lines: a beam over presses and waits, each candidate played in the
// deterministic headless game and scored by its progress; every candidate is also played with
// its waits shifted, so lines that need a frame-exact hand fall out early. Play runs in worker
// processes (the game keeps process-wide single instances, so one session per process).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/level_checker/line.hpp"
#include "apps/level_checker/route.hpp"

namespace lines {

enum class Goal { Win, ThreeStars };
const char* goal_name(Goal goal);

struct SearchOptions {
    std::filesystem::path data_dir;
    std::string level;
    int jobs = 1;
    std::uint64_t seed = 1;
    int beam = 16;          // candidates kept at each depth
    int max_presses = 16;   // deepest line tried
    int shifted_plays = 3;  // shifted plays per candidate besides the exact one
    int replays = 10;       // replays of the robustness verdict
    int robust_needed = 9;  // of `replays`
    Line prefix;            // the search grows lines that begin with these presses
    Route route;            // waypoints that rank lines first, in order; none: the plain score
    std::function<void(const std::string&)> progress;
};

struct Verdict {
    Line line;
    Outcome exact;         // the line played as written
    int robust = 0;        // replays of `replays` that still reach the goal
    bool complete = true;  // false: a worker failed, some replays are missing
};

struct SearchResult {
    bool found = false;
    Verdict verdict;
    std::string error;  // why nothing was found, or why the level cannot be played
};

SearchResult search(const SearchOptions& options, Goal goal);

// The robustness verdict of a line: `options.replays` shifted replays, in worker processes.
Verdict verify(const SearchOptions& options, Goal goal, const Line& line);

// The hand's shifts of replay number `replay` (from 0) of a verdict under `seed`.
std::uint64_t replay_seed(std::uint64_t seed, int replay);

// Whether an outcome reaches the goal. A shifted replay may press a button still locked (the
// ball not yet landed): the press does nothing, as under a finger, and the play goes on.
bool reaches(const Outcome& o, Goal goal);
// The line as written reaches the goal with every press taken, and the shifted replays hold.
bool proven(const Verdict& v, Goal goal, const SearchOptions& opt);

}  // namespace lines
