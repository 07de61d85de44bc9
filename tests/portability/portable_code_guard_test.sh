#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The guard itself: it names the line of a fixture that sorts with std::ranges, and fails.
# Usage: portable_code_guard_test.sh GUARD FIXTURE_DIR
set -u
out=$("$1" "$2")
status=$?
[ "$status" -eq 1 ] || { echo "the guard passed a fixture that uses std::ranges: $out"; exit 1; }
echo "$out" | grep -q 'link/uses_ranges.cpp:6:' || { echo "the guard did not name the line: $out"; exit 1; }
echo "$out" | grep -q 'uses_ranges.cpp:5:' && { echo "the guard took a comment for code: $out"; exit 1; }
echo "the guard names the fixture's line"
