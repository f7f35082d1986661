// Start-up cost of the game's sounds: every clip is synthesized from data/sounds/ at launch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/synth.hpp"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(SALTARIN_DATA_DIR) / "sounds";

// The whole set as the game loads it (files side by side on worker threads).
void BM_LoadAllSounds(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        eng::Log log;
        eng::ClipLibrary library;
        benchmark::DoNotOptimize(library.load_dir(kSounds, log));
        seconds = 0.0;
        for (const auto& name : library.names()) seconds += library.find(name)->seconds();
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same set one file after another: what a single-core machine would pay.
void BM_SynthesizeAllOnOneThread(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& e : std::filesystem::directory_iterator(kSounds)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    for (auto _ : state)
        for (const auto& text : texts) benchmark::DoNotOptimize(eng::synthesize_text(text));
    state.counters["files"] = double(texts.size());
}
BENCHMARK(BM_SynthesizeAllOnOneThread)->Unit(benchmark::kMillisecond);

}  // namespace
