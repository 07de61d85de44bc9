#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-fuzz (or $BUILD_DIR) and fuzzes the Open path for $1 seconds (default 300), starting
# from a scratch copy of fuzz/corpus/open so the seed corpus in the tree stays small.
# Crashing inputs land in build-fuzz/artifacts/. scripts/fuzz-link.sh does the same for the radio
# link's targets (the clone run and the virtual radio's frame parser).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
build="${BUILD_DIR:-$root/build-fuzz}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_open fuzz_eliminator

work="$root/fuzz/corpus-run/open"
rm -rf "$work"
mkdir -p "$work" "$build/artifacts"
cp "$root"/fuzz/corpus/open/* "$work"/
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# 16 KiB leaves room for the uncompressed 8209-byte files and damaged versions of them.
"$build/fuzz/fuzz_open" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$work"
