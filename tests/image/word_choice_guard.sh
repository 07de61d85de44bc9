#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Words are chosen by language in the catalogue (image/catalogue.* and its word list
# image/catalogue_words.h) only. This check fails when any other source picks between two texts
# by language, or holds a Chinese text of its own.
# Usage: word_choice_guard.sh SOURCE_DIR
set -u
root=${1:?source folder}
cd "$root" || exit 2

sources=$(find . \( -name 'build*' -o -name '.git' -o -path './tests' \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | grep -v '^\./image/catalogue[._]' | sort)
[ -n "$sources" ] || { echo "no sources under $root"; exit 2; }

status=0
# A two-way choice of text by language.
choices=$(grep -nHE '\.pick\(|Language::Chinese[[:space:]]*\?|Language::English[[:space:]]*\?|chinese\(\)[[:space:]]*\?|(\bzh|\bchinese)[[:space:]]*\?[[:space:]]*"' $sources)
if [ -n "$choices" ]; then
    echo "words chosen by language outside the catalogue:"
    echo "$choices"
    status=1
fi
# A Chinese text outside the catalogue (comments aside). Font family names are not words.
texts=$(for f in $sources; do
    case "$f" in ./platform/window_metrics.*) continue ;; esac
    sed 's://.*$::' "$f" | grep -nP '"[^"]*[\x{4e00}-\x{9fff}\x{3000}-\x{303f}\x{ff00}-\x{ffef}]' | sed "s|^|$f:|"
done)
if [ -n "$texts" ]; then
    echo "Chinese texts outside the catalogue:"
    echo "$texts"
    status=1
fi
exit $status
