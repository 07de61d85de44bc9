#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A paced read and a paced write through velquor-cli against the virtual radio, which holds the
# line to 9600 baud and 11 bits a byte in both directions. For each: the wall time of the
# command, the wire-time bound (every byte sent and received x 11 / 9600 s, counted by the radio)
# and their ratio. The target is a ratio of 1.05 or less.
#
#   bench/radio_bench.sh            # uses ./build (or $BUILD_DIR); RUNS=3 runs of each
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
sim="$build/tools/velquor-radio-sim"
cli="$build/cli/velquor-cli"
runs="${RUNS:-3}"
target=1.05
for tool in "$sim" "$cli"; do
  [ -x "$tool" ] || { echo "radio_bench: $tool is missing; build first (scripts/build.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"  # the radio's port names stay out of the user's settings

now_ns() { date +%s%N; }

# One paced run: starts a radio, times the command, prints "wall_s bound_s frames_span_s".
run_once() {
  local verb="$1"
  : >"$work/path"
  "$sim" --exit-after-end >"$work/path" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 500); do [ -s "$work/path" ] && break; sleep 0.01; done
  local pty
  pty="$(head -n1 "$work/path")"
  [ -n "$pty" ] || { echo "radio_bench: the virtual radio did not start" >&2; cat "$work/sim.log" >&2; exit 1; }

  local args
  if [ "$verb" = read ]; then args=(read --port "$pty" -o "$work/read.tw" --no --trace)
  else args=(write --port "$pty" "$work/read.tw" --no --trace); fi
  local start end
  start=$(now_ns)
  "$cli" "${args[@]}" >"$work/cli.out" 2>"$work/trace.txt" || {
    echo "radio_bench: velquor-cli $verb failed:" >&2; cat "$work/trace.txt" >&2; exit 1; }
  end=$(now_ns)
  wait "$sim_pid"
  sim_pid=""

  local bytes_in bytes_out
  bytes_in=$(sed -n 's/.*bytes in \([0-9]*\).*/\1/p' "$work/sim.log")
  bytes_out=$(sed -n 's/.*bytes out \([0-9]*\).*/\1/p' "$work/sim.log")
  # The first and last frame from the trace: the run without the program's start and exit.
  local span
  span=$(awk -F'[][]' '/ -> /{t=$2+0; if (first=="") first=t; last=t} END{printf "%.4f", last-first}' "$work/trace.txt")
  awk -v s="$start" -v e="$end" -v i="$bytes_in" -v o="$bytes_out" -v span="$span" \
    'BEGIN{printf "%.4f %.4f %s %d %d\n", (e-s)/1e9, (i+o)*11/9600, span, i, o}'
}

printf "%-6s %4s %9s %9s %7s %9s %7s %s\n" verb run "wall s" "bound s" ratio "frames s" ratio bytes
status=0
for verb in read write; do
  ratios=()
  for run in $(seq "$runs"); do
    read -r wall bound span bin bout < <(run_once "$verb")
    ratio=$(awk -v w="$wall" -v b="$bound" 'BEGIN{printf "%.3f", w/b}')
    span_ratio=$(awk -v w="$span" -v b="$bound" 'BEGIN{printf "%.3f", w/b}')
    ratios+=("$ratio")
    printf "%-6s %4d %9.3f %9.3f %7s %9.3f %7s %d+%d\n" "$verb" "$run" "$wall" "$bound" "$ratio" "$span" "$span_ratio" "$bin" "$bout"
  done
  median=$(printf "%s\n" "${ratios[@]}" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
  verdict=$(awk -v r="$median" -v t="$target" 'BEGIN{print (r <= t) ? "met" : "missed"}')
  echo "$verb: median ratio $median (target <= $target: $verdict)"
  [ "$verdict" = met ] || status=1
done
exit $status
