#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those missing. Safe to run again.
# clang and its runtime libraries are for the fuzz targets (libFuzzer) only.
set -euo pipefail

packages=(
  g++ make cmake
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth
  clang-format
  clang libclang-rt-14-dev
  # The browser build and its tests: emcc, and Chromium driven from Node.js.
  emscripten chromium nodejs
)
# Node.js from elsewhere may bring its own npm, which Debian's npm package would fight.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
