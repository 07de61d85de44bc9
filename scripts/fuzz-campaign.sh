#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzzing campaign, in parts: fuzzes the given targets (default: all) one after the other
# for $1 seconds each (default 1800), round after round ($2 rounds, default 1), each part from the
# kept corpus with its new finds merged back (scripts/fuzz-common.sh). Every part adds a line to
# fuzz/campaign.tsv: when, target, executions, seconds, corpus before and after, findings, and
# libFuzzer's summary of a finding. Run it at low priority beside other work (nice -n 19); on a
# machine with cores to spare, several campaigns may run at once, on the same targets or others
# (each keeps its scratch corpus and log apart). fuzz/README.md sums the figures up.
set -euo pipefail
# At the lowest priority on a busy machine an input can wait many seconds for the processor, so a
# hang here is an input that runs two minutes; run a timeout's input on its own before it counts.
export FUZZ_TIMEOUT="${FUZZ_TIMEOUT:-120}"
export FUZZ_PART="${FUZZ_PART:-$$}"
source "$(dirname "$0")/fuzz-common.sh"
seconds="${1:-1800}"
rounds="${2:-1}"
shift 2 || shift $#
targets=("$@")
((${#targets[@]})) || targets=("${fuzz_targets[@]}")
fuzz_build "${targets[@]}" > /dev/null
log="$root/fuzz/campaign.tsv"
[ -s "$log" ] ||
  printf 'date\ttarget\texecutions\tseconds\tcorpus_before\tcorpus_after\tfindings\tnote\n' > "$log"
for ((round = 1; round <= rounds; round++)); do
  for target in "${targets[@]}"; do
    corpus="$root/fuzz/corpus/${fuzz_seeds[$target]}"
    before=$(find "$corpus" -type f | wc -l)
    findings=0
    note=""
    if ! fuzz_run "$target" "$seconds"; then
      findings=1
      note=$(grep -m 1 '^SUMMARY' "$fuzz_log" || echo "see $fuzz_log")
    fi
    after=$(find "$corpus" -type f | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$target" \
      "$fuzz_runs" "$fuzz_seconds" "$before" "$after" "$findings" "$note" >> "$log"
  done
done
