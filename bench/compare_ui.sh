#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's editing figures of two builds side by side, in one run: a paste of 128 channels,
# its undo, a language switch (each with the repaint) and the start-up to a shown window.
#   bench/compare_ui.sh OLD/ui_bench NEW/ui_bench [REPETITIONS]
# Each benchmark runs REPETITIONS times (5 by default) in each build, the two builds taking turns,
# and the median wall time of each is printed.
set -euo pipefail
old="$1" new="$2" reps="${3:-5}"
filter='PasteOf128Rows|UndoOfA128RowPaste|LanguageSwitch|StartUpToShown'
run() {
  QT_QPA_PLATFORM=offscreen "$1" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); printf "%s %.2f\n", $1, $3 }'
}
old_figures=$(run "$old")
new_figures=$(run "$new")
printf '%-22s %12s %12s\n' benchmark "before (ms)" "after (ms)"
join <(sort <<<"$old_figures") <(sort <<<"$new_figures") |
  awk '{ printf "%-22s %12s %12s\n", $1, $2, $3 }'
