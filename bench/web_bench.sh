#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's benchmark (bench/web_bench.mjs) in Debian's headless Chromium: the page's
# weight, its load to ready and to a 128-channel file shown, a cell edit to repaint, and read and
# write against the paced virtual radio beside velquor-cli, each with its goal: over the serial
# bridge to velquor-radio-sim, and with the radio's model in a worker of the page. Needs the page
# built (scripts/test-web.sh) and the native programs in ./build (or $BUILD_DIR); it builds the
# radio's WebAssembly module in the page's emscripten build (build-wasm-core, or
# $WASM_BUILD_DIR) when that is there. RUNS=3 radio runs, LOADS=9 loads and EDITS=50 edits by
# default; SECTIONS=weight,load,edit,radio picks some.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
wasm_build="${WASM_BUILD_DIR:-$root/build-wasm-core}"
if [ -f "$wasm_build/CMakeCache.txt" ]; then
  NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" \
    cmake --build "$wasm_build" -j"${JOBS:-2}" --target velquor_radio_test_module > /dev/null
fi
cd "$root/web"
echo "uptime: $(uptime)"
VELQUOR_BUILD="${BUILD_DIR:-$root/build}" VELQUOR_WEB_DIST="${VELQUOR_WEB_DIST:-$root/web/dist}" \
  VELQUOR_MODULE_DIR="$wasm_build/web/module" node "$root/bench/web_bench.mjs"
echo "uptime: $(uptime)"
