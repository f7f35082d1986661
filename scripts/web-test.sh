#!/usr/bin/env bash
# Builds the browser page and plays it in Debian's Chromium with touches (tests/web). The first
# run builds the libraries from Debian's sources (minutes); later runs reuse them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc)} "$root/scripts/web.sh" --build-only
cd "$root/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 page.test.mjs
