#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives `velquor-cli plans`, `plan` and `print` as a user would: the plans of the program and the
# user's own, a plan placed and its refusals that write nothing, and the channel card as PDF read
# back as text in both languages.
set -u
cli="$1"
plans_source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export XDG_DATA_HOME="$work/data"
user_plans="$XDG_DATA_HOME/Velquor/Velquor/plans"

# The build tree's copy of the plans is found without any setting.
env -u VELQUOR_PLANS_DIR "$cli" plans > found.txt || fail "plans in the build tree exit $?"
grep -q '^PMR446 *16 channels  400-480MHz$' found.txt || { fail "build tree plans:"; cat found.txt; }

export VELQUOR_PLANS_DIR="$plans_source"
"$cli" plans > list.txt 2> err.txt || fail "plans exit $?"
want='FRS            22 channels  400-480MHz
LPD433         69 channels  400-480MHz
MURS            5 channels  136-174MHz
NOAA weather    7 channels  136-174MHz
PMR446         16 channels  400-480MHz'
[ "$(cat list.txt)" = "$want" ] || { fail "plans list:"; cat list.txt; }
[ ! -s err.txt ] || { fail "plans wrote on stderr:"; cat err.txt; }

# A user's plan joins the list, and one named as an installed plan takes its place.
mkdir -p "$user_plans"
printf 'Location,Frequency,Mode,Power\n1,446.100000,NFM,Medium\n2,446.103000,FM,Low\n' \
  > "$user_plans/Club.CSV"
printf 'Location,Frequency\n1,446.006250\n' > "$user_plans/pmr446.csv"
echo "not a plan" > "$user_plans/notes.txt"
"$cli" plans > list.txt || fail "plans with user plans exit $?"
grep -q '^Club *2 channels  400-480MHz$' list.txt || { fail "user plan not listed:"; cat list.txt; }
grep -q '^pmr446 *1 channels' list.txt || { fail "user plan does not replace:"; cat list.txt; }
[ "$(grep -c . list.txt)" = 6 ] || { fail "plans count:"; cat list.txt; }
rm "$user_plans/pmr446.csv"

"$cli" new base.tw || fail "new"
channels() { "$cli" show "$1" | awk 'NR > 3 && /^[0-9]/ { print $1, $2, $4 } /^$/ && NR > 3 { exit }'; }

# Placed from channel 1 and from --at N, any case of the name; values adjusted are said.
"$cli" plan frs base.tw frs.tw 2> err.txt || fail "plan frs exit $?"
[ ! -s err.txt ] || { fail "plan frs said:"; cat err.txt; }
[ "$(channels frs.tw | head -1)" = "1 462.56250 462.56250" ] || fail "FRS channel 1: $(channels frs.tw | head -1)"
[ "$(channels frs.tw | sed -n 22p)" = "22 462.72500 462.72500" ] || fail "FRS channel 22"
[ "$(channels frs.tw | wc -l)" = 22 ] || fail "FRS count"
"$cli" plan "NOAA weather" base.tw noaa.tw 2> /dev/null && fail "NOAA placed in 400-480"
"$cli" plan Club frs.tw club.tw --at 30 2> err.txt || fail "plan Club exit $?"
grep -q 'Club.CSV line 2, channel 30: Power "Medium"' err.txt || { fail "adjustment:"; cat err.txt; }
grep -q 'channel 31: ' err.txt || { fail "raster adjustment:"; cat err.txt; }
[ "$(channels club.tw | sed -n 23p)" = "30 446.10000 446.10000" ] || fail "Club at 30: $(channels club.tw | sed -n 23p)"

# What a plan did to the channels in use is counted in the words of import-csv; no count, no line.
"$cli" plan PMR446 frs.tw over.tw --at 20 2> err.txt || fail "plan over channels in use exit $?"
grep -q 'PMR446.csv: 3 channels in use were replaced by channels the file lists$' err.txt ||
  { fail "replaced count:"; cat err.txt; }
grep -q 'emptied' err.txt && { fail "an emptied line without emptied channels:"; cat err.txt; }
printf 'Location,Frequency\n1,446.100000\n3,446.200000\n' > "$user_plans/Gap.csv"
"$cli" plan Gap frs.tw gap.tw 2> err.txt || fail "plan Gap exit $?"
grep -q 'Gap.csv: 2 channels in use were replaced by channels the file lists$' err.txt ||
  { fail "Gap replaced:"; cat err.txt; }
grep -q 'Gap.csv: 1 channels in use that the file does not list were emptied$' err.txt ||
  { fail "Gap emptied:"; cat err.txt; }
[ "$(channels gap.tw | head -3 | tr '\n' ' ')" = "1 446.10000 446.10000 3 446.20000 446.20000 4 462.63750 462.63750 " ] ||
  fail "Gap placed: $(channels gap.tw | head -3 | tr '\n' ' ')"
rm "$user_plans/Gap.csv"

# Refusals name the reason and leave the output as it was.
echo "keep" > kept.tw
"$cli" plan PMR446 base.tw kept.tw --at 114 2> err.txt && fail "plan past the last channel"
grep -q 'PMR446 has 16 channels: from channel 114 only 15 fit' err.txt || { fail "fit:"; cat err.txt; }
grep -q 'kept.tw not written' err.txt || fail "not written not said"
"$cli" plan MURS base.tw kept.tw 2> err.txt && fail "MURS placed in 400-480"
grep -q 'MURS needs the band 136-174MHz; the band in force is 400-480MHz' err.txt || { fail "band:"; cat err.txt; }
"$cli" plan nothing base.tw kept.tw 2> err.txt && fail "unknown plan placed"
grep -q 'no channel plan is named "nothing"' err.txt || { fail "unknown:"; cat err.txt; }
"$cli" plan PMR446 base.tw kept.tw --at 0 2> /dev/null && fail "--at 0 taken"
[ "$(cat kept.tw)" = keep ] || fail "a refused plan wrote its output"
"$cli" plan PMR446 base.tw base.tw 2> /dev/null && fail "plan over its own base"
"$cli" plan PMR446 base.tw pmr.tw --at 113 || fail "PMR446 up to the last channel"
[ "$(channels pmr.tw | tail -1)" = "128 446.19375 446.19375" ] || fail "PMR446 at 113: $(channels pmr.tw | tail -1)"

# Numbers are decimal digits only: 010 is channel 10, never octal 8; anything else is not a number
# and writes nothing.
"$cli" plan PMR446 base.tw at010.tw --at 010 || fail "--at 010 refused"
[ "$(channels at010.tw | head -1)" = "10 446.00625 446.00625" ] || fail "--at 010: $(channels at010.tw | head -1)"
for at in 0x10 1e2 +5 " 5" 5x -1 "" 0x; do
  "$cli" plan PMR446 base.tw kept.tw --at "$at" 2> err.txt && fail "--at '$at' taken"
  grep -qF "\"$at\" is not a number" err.txt || { fail "--at '$at':"; cat err.txt; }
done
[ "$(cat kept.tw)" = keep ] || fail "a refused number wrote the output"

# In a 136-174 MHz file the VHF plans go in: NOAA weather receive only, MURS narrow and wide.
"$cli" unpack base.tw base.bin && python3 -c "
b = bytearray(open('base.bin', 'rb').read())
b[130 * 16 + 6:130 * 16 + 10] = bytes([0x13, 0x60, 0x17, 0x40])
open('vhf.bin', 'wb').write(b)" && "$cli" pack vhf.bin vhf.tw || fail "a 136-174 MHz file"
"$cli" plan "noaa WEATHER" vhf.tw wx.tw --at 100 || fail "NOAA weather in 136-174"
"$cli" show wx.tw | grep -Eq '^106 +162\.55000 +None +Low' || fail "NOAA channel 106 not receive only"
"$cli" plan MURS wx.tw murs.tw || fail "MURS in 136-174"
[ "$("$cli" show murs.tw | awk '/^[45] / { print $1, $2, $8 }' | tr '\n' ' ')" = "4 154.57000 Wide 5 154.60000 Wide " ] ||
  fail "MURS 4 and 5 not wide: $("$cli" show murs.tw | grep '^[45] ')"
"$cli" plan PMR446 vhf.tw kept.tw 2> err.txt && fail "PMR446 placed in 136-174"
grep -q 'needs the band 400-480MHz; the band in force is 136-174MHz' err.txt || { fail "UHF in VHF:"; cat err.txt; }

# The channel card, in English and in Chinese; the Chinese words must come out as text.
"$cli" print frs.tw card.pdf 2> err.txt || fail "print exit $?"
[ ! -s err.txt ] || { fail "print said:"; cat err.txt; }
pdftotext -layout card.pdf card.txt || fail "pdftotext"
for word in "Channel card" "K37" "400-480MHz" "frs.tw" "$(date +%Y-%m-%d)" "Channels in use: 22" \
            "Frequency" "Scan Add" "Busylock" "467.71250" "Narrow" "Funtions Settings" "Squelch Level"; do
  grep -qF "$word" card.txt || fail "card lacks \"$word\""
done
grep -Eq '^ *22 +462\.72500 +None +462\.72500 +None +Low +Off +Narrow +Yes' card.txt ||
  { fail "card row 22:"; grep 462.725 card.txt; }
pdfinfo card.pdf | grep -q 'A4' || fail "card not A4"
"$cli" print frs.tw card-zh.pdf --lang zh --paper letter || fail "print zh exit $?"
pdftotext -layout card-zh.pdf card-zh.txt
for word in "信道卡" "机型" "接收频率" "窄带" "功能设置" "静噪等级" "已用信道：22"; do
  grep -qF "$word" card-zh.txt || fail "Chinese card lacks \"$word\""
done
pdfinfo card-zh.pdf | grep -q 'letter' || fail "card not Letter"
# 128 channels run onto a second page, the table's heading repeated there.
"$cli" plan LPD433 base.tw lpd.tw && "$cli" plan LPD433 lpd.tw lpd2.tw --at 60 || fail "LPD433 twice"
"$cli" print lpd2.tw long.pdf || fail "print long exit $?"
pages="$(pdfinfo long.pdf | awk '/^Pages:/ { print $2 }')"
[ "$pages" -ge 2 ] || fail "128 channels on $pages page"
[ "$(pdftotext -f 2 -l 2 long.pdf - | grep -c "Busylock")" = 1 ] || fail "no heading on page 2"
echo keep > card.pdf.keep
"$cli" print frs.tw frs.tw 2> /dev/null && fail "print over its own input"
"$cli" print missing.tw out.pdf 2> /dev/null && fail "print of a missing file"
[ ! -e out.pdf ] || fail "a failed print left its output"

# Plan names are shown escaped; a plan that fits no band names its lines outside the band nearest
# to holding it instead of a band no radio has.
printf 'Location,Frequency\n1,145.500000\n2,146.000000\n3,180.000000\n' > "$user_plans/Mixed.csv"
printf 'Location,Frequency\n1,446.1\n' > "$user_plans/$(printf 'Odd\033]0;x\007')".csv
"$cli" plans > list.txt 2> err.txt
grep -q '^Mixed *3 channels  fits no band: line 4 outside 136-174MHz$' list.txt || { fail "no band:"; cat list.txt; }
grep -qF 'Odd\x1B]0;x\x07  ' list.txt || { fail "plan name not escaped:"; cat -A list.txt; }
"$cli" plan Mixed base.tw kept.tw 2> err.txt && fail "Mixed placed"
grep -qF 'The channel plan Mixed fits no band: line 4 outside 136-174MHz; the band in force is 400-480MHz.' err.txt ||
  { fail "no band refusal:"; cat err.txt; }
"$cli" plan "$(printf 'no\tsuch')" base.tw kept.tw 2> err.txt && fail "unknown plan placed"
grep -qF 'no channel plan is named "no\tsuch"' err.txt || { fail "unknown name not escaped:"; cat -A err.txt; }
rm "$user_plans/Mixed.csv" "$user_plans"/Odd*

# Many plans are read side by side: the list keeps its order, and each plan its own figures.
for i in $(seq 1 150); do
  { echo Location,Frequency; for c in $(seq 1 $((i % 16 + 1))); do echo "$c,446.1"; done; } \
    > "$user_plans/Many $(printf %03d "$i").csv"
done
"$cli" plans > list.txt 2> err.txt || { fail "plans of many exit $?"; cat err.txt; }
[ "$(grep -c '^Many ' list.txt)" = 150 ] || fail "not every one of many plans listed"
grep '^Many ' list.txt | awk '{ print $2 }' | sort -c || fail "many plans out of order"
for i in 1 15 16 77 150; do
  grep -q "^Many $(printf %03d "$i") *$((i % 16 + 1)) channels  400-480MHz$" list.txt ||
    fail "plan Many $i: $(grep "^Many $(printf %03d "$i")" list.txt)"
done
rm "$user_plans"/Many*

# A plans folder that is not there or cannot be read is said, and the other plans are still listed.
VELQUOR_PLANS_DIR="$work/no-such-folder" "$cli" plans > list.txt 2> err.txt && fail "a missing VELQUOR_PLANS_DIR exits 0"
grep -qF "VELQUOR_PLANS_DIR names $work/no-such-folder, which does not exist" err.txt || { fail "missing folder:"; cat err.txt; }
grep -q '^Club ' list.txt || fail "the user's plans are hidden by a missing folder"
VELQUOR_PLANS_DIR="$work/no-such-folder" "$cli" plan Club base.tw club2.tw 2> err.txt || fail "plan Club with a missing folder"
grep -qF 'does not exist' err.txt || fail "plan says nothing of the missing folder"
mv "$user_plans" "$user_plans.away" && echo "a file" > "$user_plans"
"$cli" plans > list.txt 2> err.txt && fail "an unreadable plans folder exits 0"
grep -qF "The channel plans folder $user_plans cannot be read: Not a directory" err.txt || { fail "unreadable folder:"; cat err.txt; }
grep -q '^PMR446 ' list.txt || fail "the program's plans are hidden by an unreadable folder"
rm "$user_plans" && mv "$user_plans.away" "$user_plans"

# The manual page is made from --help: the verbs must be there.
"$cli" --help | grep -Eq '^ *plans ' || fail "--help lacks plans"
"$cli" --help | grep -Eq '^ *plan ' || fail "--help lacks plan"
"$cli" --help | grep -Eq '^ *print ' || fail "--help lacks print"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
