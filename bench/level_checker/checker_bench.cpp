// The checker's time to prove a level (its winning line and its three-star line) with every core
// and with two worker processes; the target is under a minute on two cores. One iteration each:
// a search is long and deterministic. Level 2 is proven as it was found: from the first stretch
// of its kept winning line (the corridor and the stairwell), which the search cannot score.
//
//     ./build/bench/level_checker/bench_level_checker
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "apps/level_checker/line.hpp"
#include "apps/level_checker/search.hpp"

namespace {

// Presses of level 2's kept winning line up to the last step under the ledge.
constexpr std::size_t kLevel2Stretch = 9;

void prove(benchmark::State& state, const char* level, int jobs, std::size_t prefix = 0) {
    lines::SearchOptions opt;
    opt.data_dir = SALTARIN_DATA_DIR;
    opt.level = level;
    if (prefix > 0) {
        lines::KeptLines kept;
        std::string e = lines::read_kept_lines(lines::kept_lines_path(opt.data_dir, level), kept);
        if (!e.empty() || !kept.win || kept.win->presses.size() < prefix) {
            state.SkipWithError(e.empty() ? "no kept winning line to begin from" : e.c_str());
            return;
        }
        opt.prefix = *kept.win;
        opt.prefix.presses.resize(prefix);
    }
    opt.jobs = jobs > 0 ? jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        for (lines::Goal goal : {lines::Goal::Win, lines::Goal::ThreeStars}) {
            lines::SearchResult r = lines::search(opt, goal);
            if (!r.found) state.SkipWithError(r.error.c_str());
        }
    }
    state.counters["jobs"] = opt.jobs;
}

void BM_ProveLevel1AllCores(benchmark::State& s) {
    prove(s, "1", 0);
}
void BM_ProveLevel1TwoJobs(benchmark::State& s) {
    prove(s, "1", 2);
}
void BM_ProveLevel2AllCores(benchmark::State& s) {
    prove(s, "2", 0, kLevel2Stretch);
}
void BM_ProveLevel2TwoJobs(benchmark::State& s) {
    prove(s, "2", 2, kLevel2Stretch);
}

BENCHMARK(BM_ProveLevel1AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel1TwoJobs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel2AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel2TwoJobs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
