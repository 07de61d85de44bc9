#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in one SPDX line near its top. This script adds the line to
# the files that lack it and leaves the others as they are, so it can run again after any merge.
# With --check it changes nothing, lists every source file without the line and fails if there is
# one (CTest runs it that way).
# Usage: scripts/spdx.sh [--check] [SOURCE_DIR]
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
tag="SPDX-License-Identifier: GPL-3.0-or-later"

# Sources: C++, CMake, shell and Python files, and every other script that starts with "#!".
# Build folders, fuzzing corpora, test fixtures whose line numbers a test reads, and the web
# edition's npm packages and built page are not sources.
sources() {
  find "$root" -mindepth 1 \( -name '.git' -o -name 'build*' -o -name 'corpus' -o -name 'corpus-run' \
      -o -name '*_fixture' -o -name 'node_modules' -o -path "$root/web/dist" \) -prune -o -type f -print |
    while IFS= read -r f; do
      case "${f##*/}" in
        *.cpp | *.h | *.hpp | *.cmake | CMakeLists.txt | *.sh | *.py) echo "$f" ;;
        *.* ) ;;
        *) [ "$(head -c 2 "$f")" = "#!" ] && echo "$f" ;;
      esac
    done | sort
}

# The line counts when it stands in the first three lines (after a "#!" line and an encoding).
has_tag() { head -n 3 "$1" | grep -q "SPDX-License-Identifier:"; }

missing=0
while IFS= read -r f; do
  has_tag "$f" && continue
  rel="${f#"$root"/}"
  if [ "$check" = 1 ]; then
    echo "no SPDX-License-Identifier line: $rel"
    missing=$((missing + 1))
    continue
  fi
  case "$f" in
    *.cpp | *.h | *.hpp) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  tmp="$(mktemp "$f.spdx.XXXXXX")"
  if [ "$(head -c 2 "$f")" = "#!" ]; then
    { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } > "$tmp"
  else
    { echo "$line"; cat "$f"; } > "$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv "$tmp" "$f"
  echo "added: $rel"
done < <(sources)

if [ "$check" = 1 ] && [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without the licence line; scripts/spdx.sh adds it"
  exit 1
fi
exit 0
