#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the radio link's libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz (or $BUILD_DIR) and fuzzes them one after the other
# for $1 seconds each (default 600):
#   fuzz_clone_run     a whole read or write of the clone engine on the fake host and clock, the
#                      radio played by the fuzzer (answers, pieces, timing, a dying line, the
#                      user's answers, given from inside the question or later)
#   fuzz_radio_parser  the virtual radio's incremental frame parser on any bytes, cut anywhere
# $2 picks one of them. Each starts from a scratch copy of its seed corpus (fuzz/corpus/clone-run,
# fuzz/corpus/radio-parser: the recorded traffic of a normal read and write, which
# make_link_corpus writes anew). Crashing inputs land in build-fuzz/artifacts/; run the target on
# one with VELQUOR_FUZZ_TRACE=1 to see how that run ended.
set -euo pipefail
source "$(dirname "$0")/fuzz-common.sh"
seconds="${1:-600}"
only="${2:-}"
fuzz_build fuzz_clone_run fuzz_radio_parser
for target in fuzz_clone_run fuzz_radio_parser; do
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  fuzz_run "$target" "$seconds"
done
