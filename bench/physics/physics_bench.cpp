// One physics step of a level-sized scene through the bridge (a whole runtime frame, and the
// system's step alone) and with raw Box2D, side by side.
#include <benchmark/benchmark.h>

#include "bench/physics/levels.hpp"

namespace {

void BM_RawBox2DStep(benchmark::State& state) {
    bench::RawLevel level;
    for (int i = 0; i < 100; ++i) level.step();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_RawBox2DStep);

void BM_BridgeFrame(benchmark::State& state) {
    bench::BridgeLevel level(false);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.frame();
}
BENCHMARK(BM_BridgeFrame);

void BM_BridgeStep(benchmark::State& state) {
    bench::BridgeLevel level(false);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_BridgeStep);

// The bars turned by writes of their rotation, as game code does.
void BM_BridgeStepKinematicWrites(benchmark::State& state) {
    bench::BridgeLevel level(true);
    for (int i = 0; i < 100; ++i) level.frame();
    for (auto _ : state) level.step();
}
BENCHMARK(BM_BridgeStepKinematicWrites);

}  // namespace
