#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the plain C++ core (image/, files/) and its GoogleTest suites for 64-bit Windows with
# Debian's MinGW-w64 cross compiler, and runs them under Wine. Installs the cross compiler, Wine,
# GoogleTest's sources and the build tools when missing (apt-get, as root or through sudo).
# The build goes to ./build-windows-core-mingw (or $BUILD_DIR), Wine's prefix inside it.
# Prints how many tests passed and failed; fails when one failed, a suite did not finish, or
# nothing ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-windows-core-mingw}"
suites=(image_tests files_tests eliminator_tests)

"$root/scripts/deps.sh" cmake make g++-mingw-w64-x86-64-posix wine wine64 googletest

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" --preset windows-core-mingw "${launcher[@]}" > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"${JOBS:-2}" --target "${suites[@]}"

# A prefix of our own: nothing from a user's Wine setup leaks in, no window opens, and no browser
# or .NET runtime is offered for installation on its first start.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine || command -v wine64)
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init > /dev/null 2>&1 || true

passed=0
failed=0
for suite in "${suites[@]}"; do
  exe="$(find "$build/tests" -name "$suite.exe" | head -n 1)"
  log="$build/$suite.log"
  echo "== $suite (Windows build, under Wine)"
  set +e
  timeout 900 "$wine" "$exe" --gtest_brief=1 2>&1 | tr -d '\r' > "$log"
  status=${PIPESTATUS[0]}
  set -e
  grep -v '^Running main()' "$log" || true
  ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  ok="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)"
  ran=${ran:-0}
  ok=${ok:-0}
  bad=$((ran - ok))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    echo "$suite ended with status $status before its summary"
    bad=$((bad + 1))
  fi
  passed=$((passed + ok))
  failed=$((failed + bad))
done
echo "Windows core under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
