#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program's command line: --help and --version answer on the terminal without a
# display; a wrong option is refused. The window itself opening a given file is in the window tests.
set -u
velquor="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
noDisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

out="$("${noDisplay[@]}" timeout 10 "$velquor" --help 2>&1)" || fail "--help exited $?"
grep -q "Usage:" <<<"$out" || fail "--help printed no usage: $out"
grep -q "FILE.tw" <<<"$out" || fail "--help does not name the file argument: $out"

out="$("${noDisplay[@]}" timeout 10 "$velquor" --version 2>&1)" || fail "--version exited $?"
[ "$out" = "velquor 1.03" ] || fail "--version printed: $out"

"${noDisplay[@]}" timeout 10 "$velquor" --no-such-option >/dev/null 2>err.txt && fail "an unknown option was accepted"
grep -q "no-such-option" err.txt || fail "the refusal does not name the option: $(cat err.txt)"
rm -f err.txt

[ "$failures" -eq 0 ] && echo "command line checks passed"
exit "$failures"
