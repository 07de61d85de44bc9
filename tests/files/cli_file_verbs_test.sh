#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives velquor-cli's file verbs as a user would and checks files, output and exit statuses.
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {  # check "what" command...
  local what="$1"; shift
  if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
fails_cleanly() {  # fails_cleanly "what" expected-absent-file command...
  local what="$1" out="$2"; shift 2
  if "$@" 2>err.txt; then echo "FAIL: $what succeeded"; failures=$((failures + 1)); return; fi
  [ "$(wc -l < err.txt)" -eq 1 ] || { echo "FAIL: $what: not one line on stderr:"; cat err.txt; failures=$((failures + 1)); }
  [ ! -e "$out" ] || { echo "FAIL: $what left $out behind"; failures=$((failures + 1)); }
}

check "--version names the program and its version" test "$("$cli" --version)" = "velquor-cli 1.03"
check "new" "$cli" new a.tw
check "unpack" "$cli" unpack a.tw a.bin
check "image size" test "$(stat -c %s a.bin)" -eq 8192
check "pack" "$cli" pack a.bin b.tw
check "pack gives the same file" cmp a.tw b.tw

# A used channel in row 0 and row 9 (channel 10), Voice Notice English, 136-174 MHz.
python3 - <<'PY'
data = bytearray(open("a.bin", "rb").read())
data[0:16] = bytes([0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0x13, 0x28, 0x9E, 0x02, 0xE7, 0xFF, 0xFF, 0xFF])
data[9*16:9*16+8] = bytes([0x00, 0x00, 0x50, 0x14, 0xFF, 0xFF, 0xFF, 0xFF])
data[9*16+10:9*16+14] = bytes([0xFF, 0xFF, 0x00, 0x00])
data[129*16] = 0xFE
data[128*16] = 2
data[130*16+6:130*16+10] = bytes([0x13, 0x60, 0x17, 0x40])
open("c.bin", "wb").write(data)
PY
check "pack edited" "$cli" pack c.bin c.tw
"$cli" show c.tw --lang en > show.txt
check "show band" grep -qx "Range: 136-174MHz" show.txt
check "show channel 1" grep -qE '^1 +446\.00625 +67\.0 +446\.00625 +D023N +Hight +Off +Wide +Yes$' show.txt
check "show channel 10" grep -qE '^10 +145\.00000 +None +Low +Off +Narrow +No$' show.txt
check "show only used channels" test "$(grep -cE '^[0-9]+ ' show.txt)" -eq 2
check "show settings" grep -qE '^Voice Notice +English$' show.txt
check "show time-out" grep -qE '^Time-out Timer +60S$' show.txt
"$cli" show c.tw --lang zh > show-zh.txt
check "show chinese" grep -qE '^1 +446\.00625 +67\.0 +446\.00625 +D023N +高 +关 +宽带 +有$' show-zh.txt
check "show chinese settings" grep -qE '^语言通知 +英文$' show-zh.txt

# Refusals: one line on stderr, a non-zero status, nothing written.
head -c 100 a.bin > short.bin
fails_cleanly "pack of a short image" out1.tw "$cli" pack short.bin out1.tw
printf 'garbage' > bad.tw
fails_cleanly "unpack of a non-data file" out2.bin "$cli" unpack bad.tw out2.bin
fails_cleanly "show of a non-data file" none "$cli" show bad.tw
fails_cleanly "unpack of a missing file" out3.bin "$cli" unpack missing.tw out3.bin
fails_cleanly "new into a missing folder" nodir/x.tw "$cli" new nodir/x.tw
fails_cleanly "unknown language" none "$cli" show a.tw --lang fr
# The refusal and the help name the two languages in plain text.
check "unknown language names the choices" grep -q 'en.*zh' err.txt
check "unknown language in plain text" test "$(tr -d '[:print:]\n' < err.txt | wc -c)" -eq 0
for verb in show read write verify; do
  "$cli" "$verb" --help > help.txt 2>&1
  [ "$verb" = show ] || grep -q -- '--port' help.txt || continue  # built without the radio link
  check "$verb --help shows the languages" grep -qE -- '--lang en\|zh +language' help.txt
done
# A FIFO without a writer would block a plain open; it must be refused at once.
mkfifo pipe.tw
fails_cleanly "unpack of a FIFO" out4.bin timeout 10 "$cli" unpack pipe.tw out4.bin
rm pipe.tw

# Packing onto a symbolic link writes the file it points to; the link stays a link.
mkdir real && cp a.tw real/target.tw && ln -s real/target.tw link.tw
check "pack through a link" "$cli" pack c.bin link.tw
check "link still a link" test -L link.tw
check "target rewritten" cmp c.tw real/target.tw
check "no temporary file beside the target" test "$(ls -A real | wc -l)" -eq 1
rm -r real link.tw

# A failed pack leaves an existing output file as it was.
cp a.tw keep.tw
"$cli" pack short.bin keep.tw 2>/dev/null && { echo "FAIL: pack over keep.tw succeeded"; failures=$((failures + 1)); }
check "existing output intact" cmp a.tw keep.tw
check "no temporary files left" test "$(ls -A | grep -c '^\.')" -eq 0

[ "$failures" -eq 0 ] && echo "all file verb checks passed"
exit "$failures"
