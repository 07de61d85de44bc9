#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-fuzz (or $BUILD_DIR) and fuzzes the Open path for $1 seconds (default 300), starting
# from a scratch copy of fuzz/corpus/open so the seed corpus in the tree stays small.
# Crashing inputs land in build-fuzz/artifacts/. scripts/fuzz-link.sh does the same for the radio
# link's targets (the clone run and the virtual radio's frame parser).
set -euo pipefail
source "$(dirname "$0")/fuzz-common.sh"
fuzz_build fuzz_open fuzz_eliminator
# 16 KiB leaves room for the uncompressed 8209-byte files and damaged versions of them.
fuzz_run fuzz_open open "${1:-300}" 16384
