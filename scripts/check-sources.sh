#!/usr/bin/env bash
# Fast checks over the sources, before anything is built: the layers keep their dependencies
# pointing down, and every C++ file is formatted with the repository's .clang-format.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
failed=0

# forbid FOLDER REGEX WHY: no C++ file under FOLDER has an #include matching REGEX.
forbid() {
  local folder=$1 pattern=$2 why=$3 hits
  hits=$(grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$folder" || true)
  if [[ -n "$hits" ]]; then
    echo "layers: $why:"
    echo "$hits"
    failed=1
  fi
}

forbid engine 'game/|apps/' "the engine includes nothing of the game or the apps"
forbid game 'apps/' "the game includes nothing of the apps"
forbid game 'SDL|box2d/|sqlite3' "the game speaks to the engine's types, never SDL, Box2D or SQLite"
# SDL stays inside the back-end folders and the modules' own sources, never in a shared header.
sdl_headers=$(find engine -name '*.hpp' -not -path 'engine/platform/sdl/*' -print0 |
  xargs -0 grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' || true)
if [[ -n "$sdl_headers" ]]; then
  echo "layers: only engine/platform/sdl/ headers include SDL:"
  echo "$sdl_headers"
  failed=1
fi

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "format: $format not found (install clang-format)"
  exit 1
fi
mapfile -d '' sources < <(find engine game apps tests bench \( -name '*.cpp' -o -name '*.hpp' \) \
  -print0 | sort -z)
if ! "$format" --dry-run --Werror "${sources[@]}"; then
  echo "format: run $format -i on the files above"
  failed=1
fi

exit "$failed"
