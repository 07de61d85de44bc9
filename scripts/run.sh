#!/usr/bin/env bash
# Builds the programmer and starts it. Arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
if [ -x "$build/ui/main/velquor" ]; then
  exec "$build/ui/main/velquor" "$@"
fi
exec "$build/cli/velquor-cli" "$@"
