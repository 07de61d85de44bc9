#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates image/cp936_table.cpp, the code page 936 (GBK) table of the embedded messages, from
# this system's glibc CP936 converter (scripts/cp936_table_generator.cpp). Run by hand; the output
# is kept in the tree and used on every system. The generator stops without writing when the
# converter is not what the codec takes for granted. A changed table also changes the fingerprint
# in tests/image/embedded_message_test.cpp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$work/generator" "$root/scripts/cp936_table_generator.cpp"
"$work/generator" > "$work/cp936_table.cpp"
mv "$work/cp936_table.cpp" "$root/image/cp936_table.cpp"
echo "wrote image/cp936_table.cpp"
