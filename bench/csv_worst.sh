#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The worst 4 MiB channel lists (bench/csv_worst_files.h) through `velquor-cli import-csv`, each
# under /usr/bin/time -v: wall time, CPU time and peak memory (maximum resident set size) of the
# whole process, and whether the file was imported or refused. The targets are at most 1 s and
# 64 MiB for every file; a file over either is marked and the script exits 1.
#
#   bench/csv_worst.sh            # uses ./build (or $BUILD_DIR); RUNS=3 runs of each, the worst
#   CLI=/old/velquor-cli bench/csv_worst.sh   # the same files through another build's velquor-cli
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cli="${CLI:-$build/cli/velquor-cli}"
maker="$build/bench/make_worst_csv"
runs="${RUNS:-3}"
for tool in "$cli" "$maker" /usr/bin/time; do
  [ -x "$tool" ] || { echo "csv_worst: $tool is missing; build first (scripts/build.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$maker" "$work/files"
"$cli" new "$work/base.tw"

over=0
printf '%-28s %9s %9s %10s  %s\n' file "wall s" "cpu s" "max MiB" outcome
for file in "$work"/files/*.csv; do
  name="$(basename "$file" .csv)"
  worst_wall=0 worst_cpu=0 worst_kib=0 outcome=""
  for _ in $(seq "$runs"); do
    status=0
    /usr/bin/time -v -o "$work/time.txt" "$cli" import-csv "$file" "$work/base.tw" "$work/out.tw" \
      >/dev/null 2>"$work/err.txt" || status=$?
    # A refused file exits 1; the time report says how the process itself fared.
    [ "$status" -le 1 ] || { echo "csv_worst: $name: exit $status" >&2; cat "$work/err.txt" >&2; exit 1; }
    outcome=$([ "$status" -eq 0 ] && echo imported || echo refused)
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0;
             for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$work/time.txt")
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/time.txt")
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    worst_wall=$(awk -v a="$worst_wall" -v b="$wall" 'BEGIN {print (b > a ? b : a)}')
    worst_cpu=$(awk -v a="$worst_cpu" -v b="$cpu" 'BEGIN {print (b > a ? b : a)}')
    [ "$kib" -gt "$worst_kib" ] && worst_kib=$kib
  done
  mark=""
  if awk -v w="$worst_wall" -v k="$worst_kib" 'BEGIN {exit !(w > 1.0 || k > 64 * 1024)}'; then
    mark="  OVER"
    over=1
  fi
  printf '%-28s %9.2f %9.2f %10.1f  %s%s\n' "$name" "$worst_wall" "$worst_cpu" \
    "$(awk -v k="$worst_kib" 'BEGIN {print k / 1024}')" "$outcome" "$mark"
done
exit "$over"
