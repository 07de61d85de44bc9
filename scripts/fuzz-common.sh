# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fuzz scripts: the build folder for the libFuzzer targets (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer; ./build-fuzz or $BUILD_DIR) and one fuzzing run of a target.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# fuzz_build TARGET...: configures the fuzz build folder and builds the targets.
fuzz_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target "$@"
}

# fuzz_run TARGET SEEDS SECONDS MAX_LEN: fuzzes TARGET from a scratch copy of fuzz/corpus/SEEDS
# (in fuzz/corpus-run), then merges what the run found back into fuzz/corpus/SEEDS: libFuzzer's
# merge adds only inputs that reach new coverage, so the corpus in the tree stays minimal and
# each run starts where the last one stopped. Crashing inputs land in build-fuzz/artifacts/.
fuzz_run() {
  local target="$1" seeds="$2" seconds="$3" max_len="$4"
  local work="$root/fuzz/corpus-run/$seeds"
  rm -rf "$work"
  mkdir -p "$work" "$build/artifacts"
  cp "$root/fuzz/corpus/$seeds"/* "$work"/
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$work"
  "$build/fuzz/$target" -merge=1 -max_len="$max_len" "$root/fuzz/corpus/$seeds" "$work" 2>&1 |
    grep -E '^MERGE-OUTER: [0-9]+ new files' || true
}
