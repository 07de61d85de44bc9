#!/usr/bin/env bash
# Builds the radio link's libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz (or $BUILD_DIR) and fuzzes them one after the other
# for $1 seconds each (default 600):
#   fuzz_clone_run     a whole read or write over the fake port and clock, the radio played by the
#                      fuzzer (answers, pieces, timing, a dying line, the user's answers)
#   fuzz_radio_parser  the virtual radio's incremental frame parser on any bytes, cut anywhere
# $2 picks one of them. Each starts from a scratch copy of its seed corpus (fuzz/corpus/clone-run,
# fuzz/corpus/radio-parser: the recorded traffic of a normal read and write, which
# make_link_corpus writes anew). Crashing inputs land in build-fuzz/artifacts/; run the target on
# one with VELQUOR_FUZZ_TRACE=1 to see how that run ended.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
only="${2:-}"
build="${BUILD_DIR:-$root/build-fuzz}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_clone_run fuzz_radio_parser

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
for target in fuzz_clone_run fuzz_radio_parser; do
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  seeds="${target#fuzz_}"
  seeds="${seeds//_/-}"
  work="$root/fuzz/corpus-run/$seeds"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/fuzz/corpus/$seeds"/* "$work"/
  # 8 KiB holds a recorded read (2.4 KiB of answers) with room for resends and a second attempt.
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$work"
done
