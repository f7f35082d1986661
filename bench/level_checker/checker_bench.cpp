// The checker's time to prove a level (its winning line and its three-star line) with every core
// and with two worker processes; the target is under a minute on two cores. One iteration each:
// a search is long and deterministic.
//
//     ./build/bench/level_checker/bench_level_checker
#include <benchmark/benchmark.h>

#include <thread>

#include "apps/level_checker/search.hpp"

namespace {

void prove(benchmark::State& state, const char* level, int jobs) {
    lines::SearchOptions opt;
    opt.data_dir = SALTARIN_DATA_DIR;
    opt.level = level;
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
    prove(s, "2", 0);
}
void BM_ProveLevel2TwoJobs(benchmark::State& s) {
    prove(s, "2", 2);
}

BENCHMARK(BM_ProveLevel1AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel1TwoJobs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel2AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ProveLevel2TwoJobs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
