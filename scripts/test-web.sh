#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition (scripts/build-web.sh) and runs its page tests in Debian's headless
# Chromium, with the native programs the tests compare with or talk to (velquor-radio-sim,
# velquor-cli, document_steps, in ./build or $BUILD_DIR). Installs Chromium when missing (never a
# browser download).
# Prints how many tests passed and failed; fails when one failed or nothing ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/deps.sh" cmake make chromium
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The native programs the tests use.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
cmake --build "$build" -j"${JOBS:-2}" --target velquor-radio-sim velquor-cli document_steps

# The module and the page.
"$root/scripts/build-web.sh"
cd "$root/web"

# The tests, one file at a time (each starts its own browser). The log stays outside dist, which
# holds only the page.
log="$root/web/test.log"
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
