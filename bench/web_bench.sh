#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's benchmark (bench/web_bench.mjs) in Debian's headless Chromium: the page's
# weight, its load to ready and to a 128-channel file shown, a cell edit to repaint, and read and
# write against the paced virtual radio beside velquor-cli, each with its goal. Needs the page
# built (scripts/test-web.sh) and the native programs in ./build (or $BUILD_DIR). RUNS=3 radio
# runs, LOADS=9 loads and EDITS=50 edits by default; SECTIONS=weight,load,edit,radio picks some.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/web"
echo "uptime: $(uptime)"
VELQUOR_BUILD="${BUILD_DIR:-$root/build}" VELQUOR_WEB_DIST="${VELQUOR_WEB_DIST:-$root/web/dist}" \
  node "$root/bench/web_bench.mjs"
echo "uptime: $(uptime)"
