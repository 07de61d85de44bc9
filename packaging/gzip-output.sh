#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command and keeps its standard output compressed as Debian wants documentation: gzip -9
# without a name or time stamp, so two builds of the same text give the same bytes. A command
# that fails leaves no output file behind.
# Usage: gzip-output.sh OUT.gz COMMAND [ARGUMENTS...]
set -eu
out="$1"
shift
"$@" > "$out.tmp"
gzip -9n < "$out.tmp" > "$out"
rm -f "$out.tmp"
