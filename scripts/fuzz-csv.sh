#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the channel list import's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz (or $BUILD_DIR) and fuzzes it for $1 seconds
# (default 600): any text as a CSV channel list, with and without merge, onto the images of
# fuzz/csv_bases.h, and the export of what it imports imported once more. It starts from a scratch
# copy of fuzz/corpus/channel-csv (which make_csv_corpus writes anew). Crashing inputs land in
# build-fuzz/artifacts/; the target prints which property an input broke.
set -euo pipefail
source "$(dirname "$0")/fuzz-common.sh"
fuzz_build fuzz_channel_csv
# 16 KiB holds an export of all 128 channels (about 10 KiB) with room to spare; a user's file may
# be larger, but nothing in the reader depends on more lines than channels.
fuzz_run fuzz_channel_csv "${1:-600}"
