#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a plain build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Window tests run under Xvfb. JOBS caps the
# parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # Window tests need a display; everything else runs headless.
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSALTARIN_SANITIZE=ON -DSALTARIN_BENCH=OFF

# A short fuzz of the loader and the driver's scripts (skipped without clang); scripts/fuzz.sh
# with more seconds and workers is the long run.
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
