#!/usr/bin/env bash
# Instructions per physics step of the bench's world, raw Box2D against the bridge, counted by
# callgrind (repeatable whatever else the machine runs). The cost of a step is the difference of
# two runs that differ only in their step count, so building the world counts for nothing.
#     scripts/physics-instructions.sh [BUILD_DIR]   (a Release build with SALTARIN_BENCH=ON)
set -euo pipefail
build=${1:-build-rel}
bin="$build/bench/physics/physics_steps"
[ -x "$bin" ] || { echo "no $bin: build the target physics_steps first" >&2; exit 1; }
few=200
many=1200
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bin" "$1" "$2" >/dev/null 2>&1
  grep -m1 '^summary:' "$out" | awk '{print $2}'
  rm -f "$out"
}
declare -A per_step
for world in raw bridge writes; do
  a=$(count "$world" "$few")
  b=$(count "$world" "$many")
  per_step[$world]=$(((b - a) / (many - few)))
  echo "$world: ${per_step[$world]} instructions a step"
done
for world in bridge writes; do
  awk -v b="${per_step[$world]}" -v r="${per_step[raw]}" -v w="$world" \
    'BEGIN { printf "%s / raw: %.3fx\n", w, b / r }'
done
