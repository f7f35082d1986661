#!/usr/bin/env bash
# Builds the game for the browser (build-web/index.html with its script, wasm and data) with
# Debian's emcc and the libraries scripts/web-deps.sh builds, then serves it on 127.0.0.1 and
# prints the address. --build-only stops after the build; --port N serves on port N.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=1
port=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
prefix=$(JOBS=$jobs "$root/scripts/web-deps.sh")
out=$root/build-web
emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DSALTARIN_TESTS=OFF \
  -DSALTARIN_BENCH=OFF -DSALTARIN_WERROR=ON -DSALTARIN_WEB_OUT="$out" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build "$out/game" -j"$jobs"
echo "page: $out/index.html"
[[ $serve -eq 1 ]] || exit 0
exec node "$root/tests/web/serve.mjs" "$out" "$port"
