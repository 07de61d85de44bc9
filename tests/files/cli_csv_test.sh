#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives `velquor-cli export-csv` and `import-csv` as a user would: a data file out to CSV and
# back, standard output, adjusted values on stderr, refusals that write nothing, and --merge.
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

header='Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BusyLock'

"$cli" new fresh.tw && "$cli" unpack fresh.tw fresh.bin || { echo "FAIL: new/unpack"; exit 1; }
# Channel 1: 446.00625 MHz both ways, transmit D023N, receive 67.0, busy lock on; channel 3:
# 440.000 MHz receive only, narrow, low power, out of the scan list; a setting byte changed.
python3 - <<'PY'
base = bytearray(open("fresh.bin", "rb").read())
for n in range(128):
    base[n * 16:n * 16 + 16] = b"\xff" * 16
base[0:16] = bytes([0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44,
                    0x13, 0x28, 0x9E, 0x02, 0xE8, 0xFF, 0xFF, 0xFF])
base[32:48] = bytes([0x00, 0x00, 0x00, 0x44, 0xFF, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 0xFF, 0xFF, 0xE0, 0xC0, 0xFF, 0xFF])
base[129 * 16] = 0xFE | 0x04
base[128 * 16 + 2] = 6
open("base.bin", "wb").write(base)
PY
"$cli" pack base.bin base.tw || fail "pack base"

# Export to a file and to standard output.
"$cli" export-csv base.tw out.csv 2> err.txt || fail "export-csv exit $?"
[ ! -s err.txt ] || { fail "export-csv wrote on stderr:"; cat err.txt; }
want="$(printf '%s\r\n%s\r\n%s\r' "$header" \
  '1,,446.006250,,0.000000,Cross,88.5,67.0,023,NN,023,DTCS->Tone,FM,6.25,,High,,,,,,Carrier' \
  '3,,440.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,Low,,,,,,Off')"
[ "$(cat out.csv)" = "$want" ] || { fail "export-csv file differs:"; cat -A out.csv; }
"$cli" export-csv base.tw - > stdout.csv || fail "export-csv - exit $?"
cmp -s out.csv stdout.csv || fail "export-csv - differs from the file"

# The same CSV back over its own base gives the same file: channel 1 keeps its busy lock.
"$cli" import-csv out.csv base.tw back.tw 2> err.txt || fail "import-csv exit $?"
# Nothing emptied and nothing adjusted: nothing to say, not even "0 channels ... emptied".
[ ! -s err.txt ] || { fail "import-csv said something of a file taken as written:"; cat err.txt; }
"$cli" diff base.tw back.tw > diff.txt; status=$?
[ "$status" -eq 0 ] || { fail "round trip differs ($status):"; cat diff.txt; }

# Adjusted values: reported one line each on stderr, and the file is written.
printf '%s\n%s\n%s\n' 'Location,Frequency,Power' '2,500,low' '4,446.0063,High' > adjust.csv
"$cli" import-csv adjust.csv base.tw adjusted.tw 2> err.txt || fail "import-csv adjust exit $?"
[ "$(grep -c 'adjust.csv line' err.txt)" -eq 2 ] || { fail "expected two adjustment lines:"; cat err.txt; }
grep -qx 'adjust.csv: 2 channels in use that the file does not list were emptied' err.txt \
  || { fail "no count of emptied channels:"; cat err.txt; }
grep -q 'line 2, channel 2: Frequency 500.000000 MHz is outside the band, set to 480.000000 MHz' err.txt \
  || { fail "no band line:"; cat err.txt; }
"$cli" export-csv adjusted.tw - | grep -q '^2,,480.000000,,0.000000,.*,Low,' || fail "channel 2 not at 480 MHz"
"$cli" export-csv adjusted.tw - | grep -q '^4,,446.006250,' || fail "channel 4 not on the raster"
# Without --merge channels 1 and 3 are gone; with it they stay.
[ "$("$cli" export-csv adjusted.tw - | wc -l)" -eq 3 ] || fail "without --merge other channels stay"
"$cli" import-csv --merge adjust.csv base.tw merged.tw 2> /dev/null || fail "import-csv --merge exit $?"
[ "$("$cli" export-csv merged.tw - | cut -d, -f1 | tr -d '\r' | tr '\n' ' ')" = "Location 1 2 3 4 " ] \
  || fail "--merge lost channels"

# Refused lines: every one named, exit 1, and nothing written (an old output stays as it was).
printf '%s\n%s\n%s\n%s\n' 'Location,Frequency,Mode' '0,446,FM' '2,abc,FM' '2,446,AM' > bad.csv
cp base.tw old.tw
"$cli" import-csv bad.csv base.tw old.tw 2> err.txt; status=$?
[ "$status" -eq 1 ] || fail "refused import exit $status"
for line in 2 3 4; do grep -q "bad.csv line $line:" err.txt || { fail "line $line not named:"; cat err.txt; }; done
cmp -s base.tw old.tw || fail "refused import wrote the output"
"$cli" import-csv bad.csv base.tw new.tw 2> /dev/null
[ ! -e new.tw ] || fail "refused import created the output"

# Refusals that name the file, exit 1 and write nothing, each "what|csv|options|a line on stderr".
while IFS='|' read -r what csv options want; do
  printf "$csv" > case.csv
  rm -f case.tw
  "$cli" import-csv $options case.csv base.tw case.tw 2> err.txt; status=$?
  [ "$status" -eq 1 ] || fail "$what: exit $status"
  grep -qF -- "$want" err.txt || { fail "$what: no line \"$want\":"; cat err.txt; }
  [ ! -e case.tw ] || fail "$what: wrote the output"
done <<'ROWS'
a header only|Location,Frequency\n||case.csv: the file lists no channel; nothing was imported
blank rows only|Location,Frequency\n,\n\n||case.csv: the file lists no channel; nothing was imported
a header only, merged|Location,Frequency\n|--merge|case.csv: the file lists no channel; nothing was imported
no header|\n||case.csv: the file has no header line
--strict and an unknown power|Location,Frequency,Power\n1,446,Mid\n|--strict|case.csv line 2, channel 1: Power "Mid" is none of High, Low, H, L: set to High
--strict says why|Location,Frequency,Power\n1,446,Mid\n|--strict|--strict takes every value as written or nothing
a decimal comma cuts a frequency|Location,Frequency\n1,446,1\n|--strict|case.csv line 2: 3 fields, but the header line has 2: a decimal comma (446,1 for 446.1) may have cut a number in two
a decimal comma moves a channel|Frequency,Location\n446,5,3\n|--merge|case.csv line 2: 3 fields, but the header line has 2: a decimal comma
a column named twice|Location,Frequency,FREQUENCY\n1,446,447\n||case.csv line 1: the header line names the column Frequency twice
ROWS

# A line without a Frequency empties its channel, also with --merge, and the count is said.
printf 'Location,Frequency\n1,\n2,\n' > empty.csv
"$cli" import-csv --merge empty.csv base.tw emptied.tw 2> err.txt || fail "import-csv --merge of an empty Frequency exit $?"
[ "$(cat err.txt)" = "empty.csv: 1 channels in use were emptied by lines that give them no Frequency" ] \
  || { fail "no count of the channels an empty Frequency emptied:"; cat err.txt; }
[ "$("$cli" export-csv emptied.tw - | cut -d, -f1 | tr -d '\r' | tr '\n' ' ')" = "Location 3 " ] \
  || fail "--merge with an empty Frequency left channel 1"

# Without --strict the unknown power is said and the file written.
printf 'Location,Frequency,Power\n1,446,Mid\n' > mid.csv
"$cli" import-csv --merge mid.csv base.tw mid.tw 2> err.txt || fail "unknown power refused without --strict"
grep -q 'Power "Mid"' err.txt || fail "unknown power not said"

# A thousand lines at most, then their count.
{ echo 'Location,Frequency'; for i in $(seq 1 1500); do echo "x$i,446"; done; } > many.csv
"$cli" import-csv many.csv base.tw many.tw 2> err.txt
[ "$(grep -c 'is not a channel' err.txt)" -eq 1000 ] || fail "not 1000 lines of refusals: $(grep -c 'is not a channel' err.txt)"
grep -q 'many.csv: and 500 more' err.txt || { fail "no count of the lines not shown"; tail -3 err.txt; }

# Trouble with the files themselves.
"$cli" import-csv missing.csv base.tw x.tw 2> /dev/null && fail "missing csv accepted"
"$cli" export-csv missing.tw x.csv 2> /dev/null && fail "missing data file accepted"
[ ! -e x.tw ] && [ ! -e x.csv ] || fail "a failed verb wrote a file"

[ "$failures" -eq 0 ] && echo "all CSV verb cases passed"
exit $((failures > 0))
