#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives `velquor-cli diff` as a user would: what it prints for a table of file pairs, and its
# exit statuses (0 the same, 1 different, 2 trouble).
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cli" new fresh.tw && "$cli" unpack fresh.tw fresh.bin || { echo "FAIL: new/unpack"; exit 1; }

# The base has channel 1 in use (446.00625 MHz, tones 67.0 and D023N); each case edits a copy.
python3 - <<'PY'
base = bytearray(open("fresh.bin", "rb").read())
base[0:16] = bytes([0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44,
                    0x13, 0x28, 0x9E, 0x02, 0xE7, 0xFF, 0xFF, 0xFF])
base[129 * 16] = 0xFE
open("base.bin", "wb").write(base)

def case(name, *edits):
    data = bytearray(base)
    for offset, values in edits:
        data[offset:offset + len(values)] = bytes(values)
    open(name + ".bin", "wb").write(data)

case("same")
case("frequency", (0, [0x00, 0x00, 0x61, 0x44]))
case("tone", (10, [0x13, 0xA8]))
case("setting", (128 * 16 + 2, [6]))
case("band", (130 * 16 + 6, [0x13, 0x60, 0x17, 0x40]))
case("tuning", (144 * 16 + 3, [0x0A, 0x0B, 0x0C]))
case("several", (12, [0xEF]), (128 * 16, [2]), (148 * 16 + 8, [0x55]))
PY
for name in base same frequency tone setting band tuning several; do
  "$cli" pack "$name.bin" "$name.tw" || fail "pack $name"
done

expect() {  # expect CASE STATUS EXPECTED-STDOUT
  local name="$1" want_status="$2" want="$3" status
  "$cli" diff base.tw "$name.tw" > out.txt 2> err.txt
  status=$?
  [ "$status" -eq "$want_status" ] || fail "$name: exit $status, expected $want_status"
  [ "$(cat out.txt)" = "$want" ] || { fail "$name: output differs:"; diff <(printf '%s\n' "$want") out.txt; }
  [ ! -s err.txt ] || { fail "$name: wrote on stderr:"; cat err.txt; }
}

expect same 0 ""
expect frequency 1 "channel 1 Rx Frequency: 446.00625 → 446.10000"
expect tone 1 "channel 1 Rx QT/DQT: 67.0 → D023I"
expect setting 1 "Squelch Level: Level 4 → Level 6"
expect band 1 "band limits: 400 to 480 MHz (40 00 48 00) → 136 to 174 MHz (13 60 17 40)"
expect tuning 1 "row 144 bytes 3..5: FA FA FA → 0A 0B 0C"
expect several 1 "channel 1 Busylock: Off → Carrier
Voice Notice: Chinese → English
row 148 byte 8: FF → 55"

# Two files written apart that hold the same image are the same; a file against itself too.
"$cli" new fresh2.tw
"$cli" diff fresh.tw fresh2.tw > out.txt || fail "two fresh files differ: $(cat out.txt)"
"$cli" diff base.tw base.tw > out.txt || fail "a file differs from itself"

# The direction matters: B to A tells the change backwards.
"$cli" diff frequency.tw base.tw > out.txt
[ "$(cat out.txt)" = "channel 1 Rx Frequency: 446.10000 → 446.00625" ] || fail "backwards: $(cat out.txt)"

# Trouble: exit 2, one line on stderr, nothing on stdout.
trouble() {  # trouble WHAT ARGS...
  local what="$1" status; shift
  "$cli" diff "$@" > out.txt 2> err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "$what: exit $status, expected 2"
  [ ! -s out.txt ] || fail "$what: wrote on stdout"
  [ "$(wc -l < err.txt)" -eq 1 ] || { fail "$what: not one line on stderr:"; cat err.txt; }
}
printf 'garbage' > bad.tw
trouble "a missing first file" missing.tw base.tw
trouble "a missing second file" base.tw missing.tw
trouble "a file that is no data file" base.tw bad.tw
trouble "a bare image instead of a data file" base.bin base.tw
trouble "one file only" base.tw
trouble "three files" base.tw same.tw tone.tw

[ "$failures" -eq 0 ] && echo "all diff checks passed"
exit "$failures"
