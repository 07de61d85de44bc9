#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition and runs its page tests in Debian's headless Chromium: the core's
# WebAssembly module (CMake preset wasm-core, target velquor_module, in ./build-wasm-core or
# $WASM_BUILD_DIR), the page (web/: tsc, then esbuild into web/dist), and the native programs the
# tests compare with or talk to (velquor-radio-sim, velquor-cli, document_steps, in ./build or
# $BUILD_DIR). Installs Chromium, node and the npm packages when missing (npm ci: packages by name
# from the registry, never a browser download).
# Prints how many tests passed and failed; fails when one failed or nothing ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
wasm_build="${WASM_BUILD_DIR:-$root/build-wasm-core}"

"$root/scripts/deps.sh" cmake make emscripten nodejs node-acorn googletest chromium librsvg2-bin
command -v npm > /dev/null || "$root/scripts/deps.sh" npm

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The native programs the tests use.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
cmake --build "$build" -j"${JOBS:-2}" --target velquor-radio-sim velquor-cli document_steps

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

# The tests, one file at a time (each starts its own browser).
log="$root/web/dist/test.log"
set +e
VELQUOR_BUILD="$build" VELQUOR_WEB_DIST="$root/web/dist" \
  node --test --test-reporter=tap --test-concurrency=1 tests/*.test.mjs > "$log" 2>&1
status=$?
set -e
cat "$log"
passed="$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)"
failed="$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)"
passed=${passed:-0}
failed=${failed:-0}
echo "web: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
