#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into web/dist: the core's WebAssembly module (CMake preset wasm-core,
# target velquor_module, in ./build-wasm-core or $WASM_BUILD_DIR), then the page (web/: tsc, then
# esbuild). Installs emscripten, node and the npm packages when missing (npm ci: packages by name
# from the registry, nothing else is downloaded). web/dist is then a folder any static web server
# can serve as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
wasm_build="${WASM_BUILD_DIR:-$root/build-wasm-core}"

"$root/scripts/deps.sh" cmake make emscripten nodejs node-acorn googletest librsvg2-bin
command -v npm > /dev/null || "$root/scripts/deps.sh" npm

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The WebAssembly module (Debian's emscripten 3.1.6: its optimizer needs Debian's acorn module).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
[ -f "$wasm_build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$wasm_build" --preset wasm-core "${launcher[@]}" > /dev/null
cmake --build "$wasm_build" -j"${JOBS:-2}" --target velquor_module

# The page.
cd "$root/web"
[ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
  npm ci --no-audit --no-fund --loglevel=error
npx tsc --noEmit -p .
VELQUOR_MODULE_DIR="$wasm_build/web/module" node build.mjs
