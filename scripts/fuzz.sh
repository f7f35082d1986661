#!/usr/bin/env bash
# Fuzzes the scene and template loader and the driver's scripts with libFuzzer (clang):
#   scripts/fuzz.sh [SECONDS_EACH] [WORKERS]      default: 60 s each, 1 worker
# Builds build-fuzz/, seeds each target from the game's own files and the kept regression
# inputs, and stops at the first crash, which libFuzzer writes to build-fuzz/findings/. Keep a
# crash: fix it, then copy the file to fuzz/regressions/<target>/ so the suite replays it.
# Without clang it says so and does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
workers=${2:-1}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSALTARIN_FUZZ=ON -DSALTARIN_TESTS=OFF -DSALTARIN_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target scene_fuzz script_fuzz

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leaks are the soak's business; libFuzzer would stop at the first one of a boot kept for reuse.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
mkdir -p "$build/findings"

run() {
  local target=$1; shift
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  local jobs=()
  [[ $workers -gt 1 ]] && jobs=(-workers="$workers" -jobs="$workers")
  echo "fuzz: $target for ${seconds}s on $workers worker(s)"
  # -max_total_time bounds each worker; the corpus in build-fuzz grows across runs.
  # Each target's worker logs (fuzz-N.log) in a folder of its own, so the second target's
  # workers do not overwrite the first's.
  mkdir -p "$build/findings/$target"
  (cd "$build/findings/$target" && "$build/fuzz/$target" "${jobs[@]}" -max_total_time="$seconds" \
    -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -dict="$root/fuzz/$target.dict" -artifact_prefix="$build/findings/$target-" \
    "$corpus" "$@")
}

run scene_fuzz "$root/fuzz/regressions/scene" "$root/data/scenes" "$root/data/templates" \
  "$root/tests/core/data/scenes"
run script_fuzz "$root/fuzz/regressions/script" "$root/tests/driver/scripts"
