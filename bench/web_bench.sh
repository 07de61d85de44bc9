#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's read and write against the wire-time bound (bench/web_bench.mjs), in Debian's
# headless Chromium. Needs the page built (scripts/test-web.sh) and the native virtual radio in
# ./build (or $BUILD_DIR). RUNS=3 runs of each by default.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/web"
VELQUOR_BUILD="${BUILD_DIR:-$root/build}" VELQUOR_WEB_DIST="$root/web/dist" node "$root/bench/web_bench.mjs"
