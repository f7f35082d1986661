#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The same build folder as scripts/test.sh, with its options left as they are: only the game is
# built here, and the tests stay configured for the next test run.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"${JOBS:-$(nproc)}" --target saltarin
exec "$root/build/apps/saltarin/saltarin" "$@"
