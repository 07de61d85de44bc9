#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition (scripts/build-web.sh) and serves it on 127.0.0.1 (port $PORT, default
# 8037), printing the address to open in Chrome, Edge or Opera; Ctrl+C ends it. Options go to
# web/serve.mjs: --serial-bridge DEVICE lets the page reach a serial device such as the virtual
# radio's (build/tools/velquor-radio-sim --link /tmp/radio) without the browser's port chooser.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-web.sh"
echo "velquor: the web edition at the address below; Ctrl+C ends it." >&2
exec node "$root/web/serve.mjs" --port "${PORT:-8037}" "$@"
