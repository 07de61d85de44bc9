#!/usr/bin/env bash
# Builds the channel list import's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz (or $BUILD_DIR) and fuzzes it for $1 seconds
# (default 600): any text as a CSV channel list, with and without merge, onto the images of
# fuzz/csv_bases.h, and the export of what it imports imported once more. It starts from a scratch
# copy of fuzz/corpus/channel-csv (which make_csv_corpus writes anew). Crashing inputs land in
# build-fuzz/artifacts/; the target prints which property an input broke.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
build="${BUILD_DIR:-$root/build-fuzz}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_channel_csv

work="$root/fuzz/corpus-run/channel-csv"
rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$root"/fuzz/corpus/channel-csv/* "$work"/
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# 16 KiB holds an export of all 128 channels (about 10 KiB) with room to spare; a user's file may
# be larger, but nothing in the reader depends on more lines than channels.
"$build/fuzz/fuzz_channel_csv" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$work"
