// What a durable write costs next to a read, on the filesystem holding the temp dir.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

// A database directory for one benchmark run, emptied at the start and deleted at the end. The
// process id in its name keeps parallel runs apart. Declare it before the store it opens, so the
// store is destroyed first, while directory and log still exist.
class BenchStore {
  public:
    BenchStore() {
        dir_ = fs::temp_directory_path() / ("saltarin-store-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BenchStore() { fs::remove_all(dir_); }

    fs::path path() const { return dir_ / "progress.db"; }
    std::unique_ptr<eng::SqliteStore> open() {
        auto opened = eng::SqliteStore::open(path(), log_);
        return std::move(opened.store);
    }

  private:
    fs::path dir_;
    eng::Log log_;
};

// One key is overwritten with a new value each time, so no write repeats what is already stored.
void BM_SqliteSetInt(benchmark::State& state) {
    BenchStore bench;
    auto store = bench.open();
    std::int32_t value = 0;
    for (auto _ : state) store->set_int("level.7.best-time-ms", ++value);
}
// Wall time, because a durable write spends much of its time waiting for the disk, which CPU time
// leaves out.
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

// Each iteration adds a key, so the store keeps growing during the run.
void BM_SqliteSetIntNewKey(benchmark::State& state) {
    BenchStore bench;
    auto store = bench.open();
    std::int32_t value = 0;
    for (auto _ : state) {
        store->set_int("level." + std::to_string(value) + ".done", value);
        ++value;
    }
}
BENCHMARK(BM_SqliteSetIntNewKey)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
    BenchStore bench;
    auto store = bench.open();
    for (int i = 0; i < 200; ++i) store->set_int("level." + std::to_string(i) + ".done", i);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("level.123.done"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetIntMissing(benchmark::State& state) {
    BenchStore bench;
    auto store = bench.open();
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("never.written", 5));
}
BENCHMARK(BM_SqliteGetIntMissing);

// Paid once per game start: open, check, and the probing write.
void BM_SqliteOpenExisting(benchmark::State& state) {
    BenchStore bench;
    // The temporary store is destroyed at the end of this statement, so the loop opens an existing
    // file. Each iteration also pays for destroying its store.
    bench.open()->set_int("coins", 1);
    for (auto _ : state) benchmark::DoNotOptimize(bench.open());
}
BENCHMARK(BM_SqliteOpenExisting)->UseRealTime();

// The same writes as BM_SqliteSetInt but in memory, as a baseline.
void BM_MemorySetInt(benchmark::State& state) {
    eng::MemoryStore store;
    std::int32_t value = 0;
    for (auto _ : state) store.set_int("level.7.best-time-ms", ++value);
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
