#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Wall time from starting the `velquor` process until its main window is mapped on an X display
# (Xvfb), over several runs. The target is under 300 ms.
#
#   bench/startup.sh            # uses ./build (or $BUILD_DIR); RUNS=5
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
app="$build/ui/main/velquor"
runs="${RUNS:-5}"
[ -x "$app" ] || { echo "startup: $app is missing; build first (scripts/build.sh)" >&2; exit 1; }
command -v xwininfo >/dev/null || { echo "startup: xwininfo (x11-utils) is needed" >&2; exit 1; }

work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display"
for _ in $(seq 200); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.02; done

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  "$app" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q '"Velquor'; do sleep 0.002; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  ms=$(( (end - start) / 1000000 ))
  times+=("$ms")
  echo "run $run: ${ms} ms to the main window"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
echo "median start-up: ${median} ms (target < 300 ms)"
