// Cold start: exec to the first presented frame of the game in a window, against a bare SDL
// window with a font. Both run as child processes, interleaved, under the X display in DISPLAY
// (run it under xvfb-run). Each child is timed to its "first frame presented" log line, or to its
// exit when it never prints one; the counters are medians.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/coldstart/bench_coldstart
//
// SALTARIN_COLDSTART_GAME names other game binaries, ':' between (older builds, to compare side
// by side: each iteration runs the bare window, then every game in turn).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds from exec to the marker line on the child's stderr (to its exit without one);
// negative when it could not run or failed.
double time_to_first_frame(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    auto start = Clock::now();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1.0;
    }
    std::string seen;
    double at = -1.0;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, std::size_t(n));
        if (at < 0.0 && seen.find("first frame presented") != std::string::npos)
            at = ms_since(start);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (at < 0.0) at = ms_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? at : -1.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The game binaries to time: this build's, or those SALTARIN_COLDSTART_GAME lists (':' between).
std::vector<std::string> games() {
    const char* given = std::getenv("SALTARIN_COLDSTART_GAME");
    std::string list = given && *given ? given : SALTARIN_GAME;
    std::vector<std::string> out;
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t to = std::min(list.find(':', from), list.size());
        if (to > from) out.push_back(list.substr(from, to - from));
        from = to + 1;
    }
    return out;
}

void BM_ColdStart(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    const std::vector<std::string> game = games();
    std::string store = "/tmp/saltarin-coldstart-" + std::to_string(getpid()) + ".db";
    std::vector<double> bare_ms;
    std::vector<std::vector<double>> game_ms(game.size());
    for (auto _ : state) {
        double bare = time_to_first_frame({SALTARIN_BARE_WINDOW});
        double total = 0.0;
        for (std::size_t g = 0; g < game.size() && bare >= 0.0; ++g) {
            double ours =
                time_to_first_frame({game[g], "--scene", "1", "--frames", "1", "--store", store});
            if (ours < 0.0) bare = -1.0;
            game_ms[g].push_back(ours);
            total += ours;
        }
        if (bare < 0.0) {
            state.SkipWithError("a child failed to start or to show a frame");
            break;
        }
        bare_ms.push_back(bare);
        state.SetIterationTime(total / 1000.0);
    }
    std::remove(store.c_str());
    state.counters["bare_ms"] = median(bare_ms);
    for (std::size_t g = 0; g < game.size(); ++g) {
        std::string suffix = game.size() > 1 ? "_" + std::to_string(g + 1) : "";
        state.counters["game_ms" + suffix] = median(game_ms[g]);
        state.counters["ratio" + suffix] =
            median(bare_ms) > 0.0 ? median(game_ms[g]) / median(bare_ms) : 0.0;
    }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
