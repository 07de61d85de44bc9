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

# The printed channel card: the PDF `velquor-cli print` makes of a table holding the FRS plan.
card="$(mktemp -d)"
trap 'rm -rf "$card"' EXIT
cli="$build/cli/velquor-cli"
export VELQUOR_PLANS_DIR="$root/data/plans"
"$cli" new "$card/base.tw"
"$cli" plan FRS "$card/base.tw" "$card/frs.tw"
"$cli" print "$card/frs.tw" "$card/card.pdf"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$card/card.pdf" "$root/docs/screenshots/channel-card"
