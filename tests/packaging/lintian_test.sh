#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from an existing build folder and has lintian, Debian's package
# checker, review it. Any error or warning fails; an override the package carries must give its
# reason on the line above it.
set -u
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$(ls "$work"/out/*.deb)"

# Every override line in the package comes after a comment line saying why.
dpkg -x "$deb" "$work/root" || { echo "FAIL: dpkg -x"; exit 1; }
overrides="$work/root/usr/share/lintian/overrides/velquor"
if [ -f "$overrides" ]; then
  awk '!/^#/ && NF && prev !~ /^#/ { print "override without a reason: " $0; bad = 1 }
       { prev = $0 } END { exit bad }' "$overrides" || exit 1
fi

# Root runs the tests in CI; lintian only notes that it would rather not be root.
lintian --fail-on error,warning --tag-display-limit 0 --show-overrides "$deb" 2>&1 |
  grep -v '^running with root privileges is not recommended!$'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "lintian: no error or warning"
exit "$status"
