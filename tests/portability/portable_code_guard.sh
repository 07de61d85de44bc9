#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The code outside the windows (image/, files/, document/, link/, cli/, tools/, web/module/,
# fuzz/) builds with GCC 12, clang 14 with libstdc++ 12, and emscripten 3.1.6 with libc++ 13. The
# last two lack the std::ranges algorithms and views, <=> over std::string, std::jthread and
# std::format, and code of the Qt side that is built only by GCC today moves into the plain
# libraries sooner or later. This check fails on any use of them there.
# Usage: portable_code_guard.sh SOURCE_DIR
set -u
root=${1:?source folder}
cd "$root" || exit 2
dirs=""
for d in image files document link cli tools web/module fuzz; do [ -d "$d" ] && dirs="$dirs $d"; done
[ -n "$dirs" ] || { echo "no sources under $root"; exit 2; }
found=$(find $dirs \( -name '*.cpp' -o -name '*.h' \) -print | sort |
    xargs grep -nHE 'std::ranges::|std::views::|<ranges>|<=>|std::jthread|std::format\b|<format>' |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
if [ -n "$found" ]; then
    echo "library features clang 14 (libstdc++ 12) or emscripten 3.1.6 (libc++ 13) lack;"
    echo "use iterator pairs and hand-written comparisons:"
    echo "$found"
    exit 1
fi
echo "portable: no std::ranges, <=>, std::jthread or std::format in$dirs"
