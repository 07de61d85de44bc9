#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-fuzz (or $BUILD_DIR) and fuzzes the Open path's targets one after the other for $1
# seconds each (default 300):
#   fuzz_open        any bytes as a data file: refused cleanly or opened into an image
#   fuzz_eliminator  the codec on any bytes: encoding against the plain pass, expanding anything
# $2 picks one of them. Each starts from a scratch copy of its corpus (fuzz/corpus/open,
# fuzz/corpus/eliminator) and merges its new finds back. Crashing inputs land in
# build-fuzz/artifacts/. scripts/fuzz-link.sh does the same for the radio link's targets (the
# clone run and the virtual radio's frame parser), scripts/fuzz-csv.sh for the CSV import.
set -euo pipefail
source "$(dirname "$0")/fuzz-common.sh"
seconds="${1:-300}"
only="${2:-}"
fuzz_build fuzz_open fuzz_eliminator
for target in fuzz_open fuzz_eliminator; do
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  fuzz_run "$target" "$seconds"
done
