#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saves pictures of the programmer into docs/screenshots: its windows, run under Xvfb, the printed
# channel card, and the web page in headless Chromium.
#
#   scripts/screenshots.sh        # all of them (builds the programmer first; the web page's
#                                 # when the page is built)
#   scripts/screenshots.sh web    # the web page's only: web-page-en/zh, web-clone and web-card.png
#
# The web page's need the page built (scripts/test-web.sh, or $VELQUOR_WEB_DIST) and
# velquor-radio-sim in ./build (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
dist="${VELQUOR_WEB_DIST:-$root/web/dist}"

web_screenshots() {
  "$root/scripts/deps.sh" chromium nodejs fonts-wqy-zenhei
  [ -f "$dist/index.html" ] || { echo "screenshots: $dist holds no built page: run scripts/test-web.sh first" >&2; exit 1; }
  [ -x "$build/tools/velquor-radio-sim" ] || { echo "screenshots: $build/tools/velquor-radio-sim is missing: build first" >&2; exit 1; }
  (cd "$root/web" && VELQUOR_BUILD="$build" VELQUOR_WEB_DIST="$dist" node tests/screenshots.mjs "$root/docs/screenshots")
}

if [ "${1:-}" = web ]; then
  web_screenshots
  exit 0
fi

"$root/scripts/deps.sh"
"$root/scripts/build.sh"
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

if [ -f "$dist/index.html" ]; then
  web_screenshots
else
  echo "screenshots: the web page is not built (scripts/test-web.sh builds it): its pictures are left as they are"
fi
