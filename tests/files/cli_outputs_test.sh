#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where velquor-cli writes: outputs that are streams are written in place (">> log" appends),
# an output that is an input or a write-protected file is refused before anything is written,
# long names work, and every verb exits 2 with a message when its output cannot be written,
# refused before anything was written or failed while written (a closed pipe, a full disk, a
# closed standard output). Names in messages are escaped and long paths cut in the middle.
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cli" new a.tw && "$cli" new b.tw || { echo "FAIL: new"; exit 1; }
"$cli" export-csv a.tw a.csv || { echo "FAIL: export"; exit 1; }
cp a.tw a.orig
printf 'Location,Frequency\n1,446\n' > c.csv
"$cli" import-csv c.csv a.tw c.tw || { echo "FAIL: import"; exit 1; }

# Streams: each row is "what" and a command whose output must be the CSV after "before".
while IFS='|' read -r what command; do
  printf 'before\n' > log
  bash -c "$command" 2> err.txt || { fail "$what: exit $?"; cat err.txt; continue; }
  { printf 'before\n'; cat a.csv; } | cmp -s - log || { fail "$what: log is not what it was plus the CSV"; cat -A log; }
done <<ROWS
>> log through /dev/stdout|"$cli" export-csv a.tw /dev/stdout >> log
>> log through /proc/self/fd/1|"$cli" export-csv a.tw /proc/self/fd/1 >> log
>> log through /dev/fd/1|"$cli" export-csv a.tw /dev/fd/1 >> log
>> log through -|"$cli" export-csv a.tw - >> log
>> log through a link to /dev/stdout|ln -sf /dev/stdout out-link && "$cli" export-csv a.tw out-link >> log
ROWS

mkfifo fifo
timeout 10 cat fifo > from-fifo & reader=$!
timeout 10 "$cli" export-csv a.tw fifo || fail "FIFO: exit $?"
wait "$reader"
cmp -s a.csv from-fifo || fail "FIFO: the reader did not get the CSV"
[ -p fifo ] || fail "FIFO: replaced by a file"

# Outputs that are inputs, under any name: refused, exit 2, one line, the file untouched.
ln -s a.tw link.tw
ln a.tw hard.tw
while IFS='|' read -r what command; do
  bash -c "$command" 2> err.txt; status=$?
  [ "$status" -eq 2 ] || fail "$what: exit $status"
  grep -q 'the same file as' err.txt || { fail "$what: no reason given"; cat err.txt; }
  cmp -s a.tw a.orig || fail "$what: a.tw changed"
  [ -L link.tw ] || fail "$what: the link was replaced"
done <<ROWS
export-csv onto its own data file|"$cli" export-csv a.tw a.tw
export-csv onto a link to it|"$cli" export-csv a.tw link.tw
export-csv onto a hard link|"$cli" export-csv a.tw hard.tw
unpack onto its input|"$cli" unpack link.tw a.tw
import-csv onto its base|"$cli" import-csv c.csv a.tw ./a.tw
import-csv onto its CSV|"$cli" import-csv c.csv b.tw c.csv
appending to the input through standard output|"$cli" export-csv a.tw - >> a.tw
ROWS

# A write-protected file stays as it is, also for root.
cp b.tw ro.tw && chmod 444 ro.tw
"$cli" new ro.tw 2> err.txt && fail "write-protected: replaced"
grep -q 'write-protected' err.txt || { fail "write-protected: no reason"; cat err.txt; }
cmp -s b.tw ro.tw || fail "write-protected: changed"

# The longest name a file can have still gets a temporary file beside it.
long="$(printf 'x%.0s' $(seq 1 252)).tw"
"$cli" new "$long" 2> err.txt || { fail "255-byte name: exit $?"; cat err.txt; }
cmp -s a.tw "$long" || fail "255-byte name: not written"
[ -z "$(ls -A | grep '^\.')" ] || fail "a temporary file was left behind: $(ls -A | grep '^\.')"

# An output that cannot be written, in every verb that writes one: exit 2 with a line on stderr
# naming it, and nothing left behind.
printf 'Location,Frequency\n1,446.1\n' > plan.csv
export VELQUOR_PLANS_DIR="$work/plans" XDG_DATA_HOME="$work/data"
mkdir -p plans && cp plan.csv plans/Mine.csv
mkdir -p folder.tw
verbs=(
  "new|\"\$cli\" new OUT"
  "unpack|\"\$cli\" unpack a.tw OUT"
  "pack|\"\$cli\" unpack a.tw a.bin && \"\$cli\" pack a.bin OUT"
  "export-csv|\"\$cli\" export-csv a.tw OUT"
  "import-csv|\"\$cli\" import-csv c.csv a.tw OUT"
  "plan|\"\$cli\" plan Mine a.tw OUT"
)
"$cli" --help | grep -Eq '^ *print ' && verbs+=("print|\"\$cli\" print a.tw OUT")
for row in "${verbs[@]}"; do
  verb="${row%%|*}" command="${row#*|}"
  for output in ro.tw missing/x.tw folder.tw /dev/full; do
    chmod 444 ro.tw
    bash -c "cli='$cli'; ${command//OUT/$output}" > /dev/null 2> err.txt; status=$?
    [ "$status" -eq 2 ] || fail "$verb into $output: exit $status, not 2"
    grep -qF "${output#*/}" err.txt || { fail "$verb into $output: not named"; cat err.txt; }
  done
done
cmp -s b.tw ro.tw || fail "a write-protected output changed"
[ -z "$(ls -A folder.tw)" ] || fail "something was written into folder.tw"

# The output fails while written: exit 2 with a line on stderr.
while IFS='|' read -r what command; do
  bash -c "$command" 2> err.txt; status=$?
  [ "$status" -eq 2 ] || fail "$what: exit $status, not 2"
  [ -s err.txt ] || fail "$what: no message"
done <<ROWS
show into a full disk|"$cli" show a.tw > /dev/full
diff into a full disk|"$cli" diff a.tw c.tw > /dev/full
plans into a full disk|"$cli" plans > /dev/full
export-csv into a full disk|"$cli" export-csv a.tw - > /dev/full
export-csv to /dev/full by name|"$cli" export-csv a.tw /dev/full
show into a closed pipe|{ sleep 0.3; "$cli" show a.tw; } | true; exit \${PIPESTATUS[0]}
export-csv into a closed pipe|{ sleep 0.3; "$cli" export-csv a.tw -; } | true; exit \${PIPESTATUS[0]}
show to a closed standard output|"$cli" show a.tw >&-
export-csv to a closed standard output|"$cli" export-csv a.tw - >&-
ROWS

# File names in messages: control characters escaped, so that a message stays one line on the
# terminal, and a long path cut in the middle with its file name kept.
"$cli" show "$(printf 'bad\001name\033[2J.tw')" 2> err.txt && fail "show of a missing file"
grep -qF 'bad\x01name\x1B[2J.tw: No such file' err.txt || { fail "name not escaped:"; cat -A err.txt; }
[ "$(wc -l < err.txt)" -eq 1 ] || fail "the message is not one line"
"$cli" new "$(printf 'new\nline')/x.tw" 2> err.txt && fail "new into a missing folder"
grep -qF 'new\nline/x.tw' err.txt || { fail "output name not escaped:"; cat -A err.txt; }
deep="$(printf 'd%.0s' $(seq 1 100))"
"$cli" show "$deep/$deep/$deep/missing-file.tw" 2> err.txt && fail "show of a file in a missing folder"
grep -q '^velquor-cli: dd*…dd*/missing-file.tw: No such file or directory$' err.txt ||
  { fail "a long path not cut in the middle:"; cat err.txt; }
[ "$(wc -c < err.txt)" -lt 200 ] || fail "a long path shown whole"

[ "$failures" -eq 0 ] && echo "all output cases passed"
exit $((failures > 0))
