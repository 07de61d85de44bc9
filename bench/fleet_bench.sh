#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Several radios at once: a paced read and a paced write through velquor-cli against one virtual
# radio, then against four at once (one --port each), side by side. The radios hold the line to
# 9600 baud, so each run takes as long as its bytes need; four at once share one event loop and
# should take hardly longer than one. For each verb: the wall time of one radio, of four, and
# their ratio. The target is a ratio of 1.15 or less.
#
#   bench/fleet_bench.sh            # uses ./build (or $BUILD_DIR); RUNS=3 runs of each
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
sim="$build/tools/velquor-radio-sim"
cli="$build/cli/velquor-cli"
runs="${RUNS:-3}"
radios=4
target=1.15
for tool in "$sim" "$cli"; do
  [ -x "$tool" ] || { echo "fleet_bench: $tool is missing; build first (scripts/build.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The radios' port names and the backups of the reads stay out of the user's folders.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$cli" new "$work/file.tw"

now_ns() { date +%s%N; }

# One paced run of a verb against n radios at once; prints the wall time in seconds.
run_once() {
  local verb="$1" n="$2" ports=() i
  pids=()
  for i in $(seq "$n"); do
    : >"$work/path$i"
    "$sim" --exit-after-end >"$work/path$i" 2>"$work/sim$i.log" &
    pids+=($!)
  done
  for i in $(seq "$n"); do
    for _ in $(seq 500); do [ -s "$work/path$i" ] && break; sleep 0.01; done
    local pty
    pty="$(head -n1 "$work/path$i")"
    [ -n "$pty" ] || { echo "fleet_bench: a virtual radio did not start" >&2; cat "$work/sim$i.log" >&2; exit 1; }
    ports+=(--port "$pty")
  done
  rm -rf "$work/out"; mkdir -p "$work/out"
  local args
  if [ "$verb" = read ]; then
    if [ "$n" -eq 1 ]; then args=(read "${ports[@]}" -o "$work/out/one.tw" --no)
    else args=(read "${ports[@]}" -o "$work/out" --no); fi
  else args=(write "${ports[@]}" "$work/file.tw" --no); fi
  local start end
  start=$(now_ns)
  "$cli" "${args[@]}" >"$work/cli.out" 2>"$work/cli.err" || {
    echo "fleet_bench: velquor-cli $verb with $n radios failed:" >&2; cat "$work/cli.out" "$work/cli.err" >&2; exit 1; }
  end=$(now_ns)
  for pid in "${pids[@]}"; do wait "$pid"; done
  pids=()
  awk -v s="$start" -v e="$end" 'BEGIN{printf "%.4f\n", (e-s)/1e9}'
}

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

printf "%-6s %4s %10s %10s %7s\n" verb run "1 radio s" "$radios radios s" ratio
status=0
for verb in read write; do
  ratios=()
  for run in $(seq "$runs"); do
    one=$(run_once "$verb" 1)
    many=$(run_once "$verb" "$radios")
    ratio=$(awk -v a="$one" -v b="$many" 'BEGIN{printf "%.3f", b/a}')
    ratios+=("$ratio")
    printf "%-6s %4d %10.3f %10.3f %7s\n" "$verb" "$run" "$one" "$many" "$ratio"
  done
  m=$(printf "%s\n" "${ratios[@]}" | median)
  verdict=$(awk -v r="$m" -v t="$target" 'BEGIN{print (r <= t) ? "met" : "missed"}')
  echo "$verb: median ratio $m ($radios radios / 1; target <= $target: $verdict)"
  [ "$verdict" = met ] || status=1
done
exit $status
