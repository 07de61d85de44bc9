#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every plain C++ library (the core in image/ and files/, and whatever plain library link/
# and document/ hold) with Debian's clang 14 on libstdc++ 12, the compiler the fuzz build and the
# WebAssembly build also use, and runs their GoogleTest suites. A CORE_ONLY build, so nothing
# that needs Qt is in it. The build goes to ./build-clang-core (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-clang-core}"
"$root/scripts/deps.sh" cmake make clang libgtest-dev
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQUOR_CORE_ONLY=ON "${launcher[@]}" > /dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(nproc)}"
