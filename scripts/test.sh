#!/usr/bin/env bash
# Installs what is missing, checks the layers and the formatting, builds with warnings as errors,
# and runs every test twice: a plain build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the browser build in headless Chromium. Window tests run under
# Xvfb. JOBS caps the parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy
"$root/scripts/check-sources.sh"

run_suite() {
  local dir=$1; shift
  # Tests on and warnings fatal whatever an earlier configure left in the cache.
  cmake -S "$root" -B "$dir" -DSALTARIN_TESTS=ON -DSALTARIN_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # Window tests need a display; everything else runs headless.
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" -j"$jobs" --output-on-failure \
    --no-tests=error
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALTARIN_BENCH=ON
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSALTARIN_SANITIZE=ON -DSALTARIN_BENCH=OFF

# The browser build played in Debian's Chromium; install-deps.sh brings its toolchain, so it is
# skipped only where that could not be installed.
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then
  JOBS=$jobs "$root/scripts/web-test.sh"
else
  echo "web: emcc, chromium or npm missing; the browser tests are skipped"
fi

# A short fuzz of the loader and the driver's scripts (skipped without clang); scripts/fuzz.sh
# with more seconds and workers is the long run.
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
