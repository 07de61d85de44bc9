#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the programmer under Xvfb and saves pictures of its windows into docs/screenshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
export XDG_RUNTIME_DIR="$(mktemp -d)"
xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tools/screenshots/velquor-screenshots" "$root/docs/screenshots" "$build/tools/velquor-radio-sim"
