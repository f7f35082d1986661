// Level 1 played headless for ten minutes of game time (36,000 frames at 60 fps), the way the
// scenario tests and the level checker play it: with the kept winning line, or with the ball left
// idle. Reports frames per second and the multiple of real time. Then loads of level 1 back to
// back.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "game/level/level_components.hpp"
#include "game/session.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 36'000;

struct Press {
    const char* button;
    float wait;
};

// Level 1's kept winning line, pressed after the countdown.
const std::vector<Press> kLine = {
    {"furniture/btn_up_right", 1.4f},   {"furniture/btn_down_right", 0.7f},
    {"furniture/btn_up_right", 1.4f},   {"furniture/btn_up_right", 1.4f},
    {"furniture/btn_down_right", 0.3f}, {"furniture/btn_up_right", 0.3f},
    {"furniture/btn_up_right", 1.4f},   {"furniture/btn_down_right", 0.7f}};

int frames_for(float seconds) {
    return int(std::ceil(seconds / kDt - 1e-4f));
}

// Runs `count` frames, at most up to `left`; returns how many ran.
int run(eng::Runtime& rt, int count, int& left) {
    int n = count < left ? count : left;
    for (int i = 0; i < n; ++i) rt.frame(kDt);
    left -= n;
    return n;
}

void play_level_one(benchmark::State& state, bool with_line) {
    eng::RuntimeConfig config;
    config.data_dir = SALTARIN_DATA_DIR;
    std::unique_ptr<game::Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session = std::make_unique<game::Session>(config);
        if (!session->boot("1")) {
            state.SkipWithError("level 1 did not load");
            return;
        }
        eng::Runtime& rt = session->runtime();
        state.ResumeTiming();
        int left = kFrames;
        run(rt, frames_for(5.05f), left);
        if (with_line)
            for (const Press& p : kLine) {
                if (eng::Object* o = rt.find_key(p.button))
                    if (auto* b = o->get<eng::Button>()) b->press();
                run(rt, frames_for(p.wait), left);
            }
        run(rt, left, left);
    }
    double frames = double(kFrames) * double(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(frames * kDt, benchmark::Counter::kIsRate);
}

void BM_LevelOneWinningLine(benchmark::State& state) {
    play_level_one(state, true);
}
BENCHMARK(BM_LevelOneWinningLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelOneIdle(benchmark::State& state) {
    play_level_one(state, false);
}
BENCHMARK(BM_LevelOneIdle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 1 loaded back to back in one process, after the given number of earlier loads: the time
// of a load must not grow with the loads before it.
void BM_LevelOneLoadAfter(benchmark::State& state) {
    eng::RuntimeConfig config;
    config.data_dir = SALTARIN_DATA_DIR;
    game::Session session(config);
    if (!session.boot("1")) {
        state.SkipWithError("level 1 did not load");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i) session.runtime().load_scene_now("1");
    for (auto _ : state) session.runtime().load_scene_now("1");
}
BENCHMARK(BM_LevelOneLoadAfter)->Arg(0)->Arg(900)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
