#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The guard reports each planted choice of words and fails on them.
set -u
guard=${1:?guard script}
fixture=${2:?fixture folder}
out=$("$guard" "$fixture")
rc=$?
[ "$rc" -eq 1 ] || { echo "expected the guard to fail with 1, got $rc"; echo "$out"; exit 1; }
for line in 2 3 4; do
    echo "$out" | grep -q "planted.cpp:$line:" || { echo "line $line not reported"; echo "$out"; exit 1; }
done
if echo "$out" | grep -q "planted.cpp:5:"; then echo "a comment was reported"; echo "$out"; exit 1; fi
echo "ok"
