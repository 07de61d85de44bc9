#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What CI runs: builds every libFuzzer target with clang (./build-fuzz or $BUILD_DIR) and fuzzes
# each for $1 seconds (default 30) from a scratch copy of its kept corpus, without changing the
# corpus in the tree. Fails on any finding: a crash, a broken property, a leak, an input that runs
# longer than $FUZZ_TIMEOUT seconds (default 10), the memory limit, any sanitizer report.
set -euo pipefail
source "$(dirname "$0")/fuzz-common.sh"
seconds="${1:-30}"
fuzz_build "${fuzz_targets[@]}"
findings=0
for target in "${fuzz_targets[@]}"; do
  work="$build/check-corpus/${fuzz_seeds[$target]}"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/fuzz/corpus/${fuzz_seeds[$target]}"/* "$work"/
  fuzz_once "$target" "$work" "$seconds" || findings=$((findings + 1))
done
echo "fuzzing: ${#fuzz_targets[@]} targets, $findings with findings"
[ "$findings" -eq 0 ]
