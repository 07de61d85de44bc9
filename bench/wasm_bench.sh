#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly module's figures against native: the module's size (velquor.js + velquor.wasm,
# raw and gzipped -9; goal 120 KB gzipped together), and under node a 128-channel data file opened
# and saved and a cell entry with its undo, beside document_bench's same steps natively.
# Needs the wasm-core build (scripts/test-wasm.sh; $BUILD_DIR, default ./build-wasm-core) and the
# native build's document_bench ($NATIVE_BUILD_DIR, default ./build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-wasm-core}"
native="${NATIVE_BUILD_DIR:-$root/build}"
module="$build/web/module"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

size() { stat -c %s "$1"; }
gzipped() { gzip -9 -c "$1" | wc -c; }
js=$(size "$module/velquor.js")
wasm=$(size "$module/velquor.wasm")
js_gz=$(gzipped "$module/velquor.js")
wasm_gz=$(gzipped "$module/velquor.wasm")
echo "module velquor.js ${js} B raw, ${js_gz} B gzipped"
echo "module velquor.wasm ${wasm} B raw, ${wasm_gz} B gzipped"
total=$((js_gz + wasm_gz))
echo "module together $((js + wasm)) B raw, ${total} B gzipped ($(((total + 1023) / 1024)) KB; goal 120 KB)"

wasm="$(node --no-experimental-fetch "$root/bench/wasm_bench.mjs" "$module/velquor.js" \
  "$root/fuzz/corpus/open/full.tw")"
echo "$wasm"
# document_bench's same steps natively: the median of five repetitions, in microseconds (the
# benchmarks' own unit).
native_figures="$("$native/bench/document_bench" --benchmark_filter='OpenSave128|CellEntryAndUndo' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2> /dev/null | awk -F, '/_median"/ { gsub(/"/, "", $1); print $1, $3 }')"
figure() { awk -v key="$2" '$0 ~ key { print $NF }' <<< "$1" | head -n 1; }
compare() {
  local name="$1" wasm_us native_us
  wasm_us="$(figure "$wasm" "$2")"
  native_us="$(awk -v key="$3" '$1 ~ key { printf "%.2f", $2 }' <<< "$native_figures")"
  echo "$name: wasm $wasm_us us, native $native_us us, $(awk -v w="$wasm_us" -v n="$native_us" \
    'BEGIN { printf "%.1f", w / n }') x native"
}
compare "open+save, 128 channels" open_save_128_us BM_OpenSave128_median
compare "cell entry and its undo" cell_entry_and_undo_us BM_CellEntryAndUndo_median
