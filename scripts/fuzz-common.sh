# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fuzz scripts: the build folder for the libFuzzer targets (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer; ./build-fuzz or $BUILD_DIR), the targets with their corpora, and one
# fuzzing run of a target.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Every target, its corpus under fuzz/corpus/ and the longest input it is given:
#   fuzz_open          any bytes as a data file (16 KiB: the uncompressed 8209-byte files and
#                      damaged versions of them)
#   fuzz_eliminator    the codec on any bytes
#   fuzz_channel_csv   any text through the channel list import
#   fuzz_radio_parser  the virtual radio's frame parser (8 KiB: a recorded read, 2.4 KiB of
#                      answers, with room for resends and a second attempt)
#   fuzz_clone_run     a whole clone run with the radio played by the fuzzer
fuzz_targets=(fuzz_open fuzz_eliminator fuzz_channel_csv fuzz_radio_parser fuzz_clone_run)
declare -A fuzz_seeds=([fuzz_open]=open [fuzz_eliminator]=eliminator
                       [fuzz_channel_csv]=channel-csv [fuzz_radio_parser]=radio-parser
                       [fuzz_clone_run]=clone-run)
declare -A fuzz_max_len=([fuzz_open]=16384 [fuzz_eliminator]=16384 [fuzz_channel_csv]=16384
                         [fuzz_radio_parser]=8192 [fuzz_clone_run]=8192)
# An input that runs longer than this many seconds is a finding (a hang).
fuzz_timeout="${FUZZ_TIMEOUT:-10}"

# fuzz_build TARGET...: configures the fuzz build folder and builds the targets.
fuzz_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "$@"
}

# Parts of the campaign may run side by side, one core each, several of them on the same target:
# $FUZZ_PART (set by the campaign to its process number) keeps their scratch corpora and logs apart.
fuzz_part="${FUZZ_PART:+.$FUZZ_PART}"

# fuzz_once TARGET WORK SECONDS: fuzzes TARGET for SECONDS from the inputs in WORK, adding what it
# finds there, and prints one line of figures (also in $fuzz_runs and $fuzz_seconds; its log is
# $fuzz_log). Fails on any finding (crash, leak, timeout, memory limit, sanitizer report); the input
# that caused it lands in build-fuzz/artifacts/.
fuzz_once() {
  local target="$1" work="$2" seconds="$3"
  local log="$build/logs/$target$fuzz_part.log"
  fuzz_log="$log"
  mkdir -p "$build/artifacts" "$build/logs"
  local before status=0 start=$SECONDS
  before=$(find "$work" -type f | wc -l)
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${fuzz_max_len[$target]}" \
    -timeout="$fuzz_timeout" -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
    "$work" > "$log" 2>&1 || status=$?
  fuzz_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  fuzz_runs=${fuzz_runs:-0}
  fuzz_seconds=$((SECONDS - start))
  echo "$target: $fuzz_runs executions in $fuzz_seconds s from $before inputs, exit status $status"
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|violated|Test unit written|deadly signal|timeout' "$log" | head -n 20
    return 1
  fi
}

# fuzz_run TARGET SECONDS: fuzzes TARGET from a scratch copy of its corpus (in fuzz/corpus-run),
# then merges what the run found back into the corpus in the tree: libFuzzer's merge adds only
# inputs that reach new coverage, so the corpus stays minimal and each run starts where the last
# one stopped. A finding stops it before the merge.
fuzz_run() {
  local target="$1" seconds="$2"
  local seeds="${fuzz_seeds[$target]}"
  local work="$root/fuzz/corpus-run/$seeds$fuzz_part"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/fuzz/corpus/$seeds"/* "$work"/
  fuzz_once "$target" "$work" "$seconds" || return 1
  local merged
  merged=$("$build/fuzz/$target" -merge=1 -max_len="${fuzz_max_len[$target]}" \
    -timeout="$fuzz_timeout" "$root/fuzz/corpus/$seeds" "$work" 2>&1 |
    sed -n 's/^MERGE-OUTER: \([0-9]*\) new files.*/\1/p')
  echo "$target: ${merged:-0} new inputs merged into fuzz/corpus/$seeds" \
       "($(find "$root/fuzz/corpus/$seeds" -type f | wc -l) now)"
  rm -rf "$work"
}
