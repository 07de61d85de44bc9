#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the plain C++ core (image/, files/) and its GoogleTest suites for 64-bit Windows with
# Debian's MinGW-w64 cross compiler, and runs them under Wine. Installs the cross compiler, Wine
# and GoogleTest's sources when missing. The build goes to ./build-windows-core-mingw (or
# $BUILD_DIR), Wine's prefix beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-windows-core-mingw}"

packages=(cmake make g++-mingw-w64-x86-64-posix wine wine64 googletest ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" --preset windows-core-mingw "${launcher[@]}" > /dev/null
suites=(image_tests files_tests eliminator_tests)
cmake --build "$build" -j"$(nproc)" --target "${suites[@]}"

# A prefix of our own: nothing from a user's Wine setup leaks in, and no browser or .NET runtime
# is offered for installation on its first start.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine || command -v wine64)
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init > /dev/null 2>&1 || true

passed=0
failed=0
for suite in "${suites[@]}"; do
  exe="$(find "$build/tests" -name "$suite.exe" | head -n 1)"
  echo "== $suite (Windows, under Wine)"
  log="$build/$suite.log"
  set +e
  "$wine" "$exe" --gtest_brief=1 2>&1 | tr -d '\r' | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  bad="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -n 1)"
  ran=${ran:-0}
  bad=${bad:-0}
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    bad=1  # the suite did not get to its summary
  fi
  passed=$((passed + ran - bad))
  failed=$((failed + bad))
done
echo "Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
