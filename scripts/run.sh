#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programmer and starts its window. Without a desktop session (no DISPLAY or
# WAYLAND_DISPLAY) the window runs on a virtual display (Xvfb) so the tool still comes up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "velquor: no desktop session found; running on a virtual display (Xvfb). Ctrl+C ends it." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/ui/main/velquor" "$@"
fi
exec "$build/ui/main/velquor" "$@"
