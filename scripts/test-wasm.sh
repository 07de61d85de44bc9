#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the plain C++ libraries and their GoogleTest suites as WebAssembly with Debian's
# emscripten (3.1.6, libc++ 13; CMake preset wasm-core, GoogleTest from Debian's sources) and runs
# the suites under node with the real file system (-sNODERAWFS=1). Then runs the node test of the
# JavaScript-facing module (web/module/test, node's own test runner) against files the native
# build makes from the same steps: velquor-cli and document_steps, built in ./build (or
# $NATIVE_BUILD_DIR) when missing. Installs emscripten, node and GoogleTest's sources when missing
# (apt-get, as root or through sudo). The build goes to ./build-wasm-core (or $BUILD_DIR).
# Prints how many tests passed and failed; fails when one failed, a suite did not finish, or
# nothing ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-wasm-core}"

# The suites run as WebAssembly. A suite joins once its target builds in the wasm-core preset,
# a CORE_ONLY build: its test folder listed in tests/CMakeLists.txt, its library outside
# VELQUOR_GUI.
suites=(image_tests files_tests eliminator_tests document_tests clone_engine_tests)

# Tests that need what a browser cannot have stay native (they run in every other build): each
# line is a suite, a GoogleTest pattern and the reason.
excluded=(
  "image_tests Cp936Reference.* the system's CP936 converter the table is held against: emscripten's iconv cannot encode GBK"
  "files_tests FileIo.RefusesWhatIsNoRegularFileAtOnce FIFOs, folders and devices opened as special files"
  "files_tests FileIo.RefusesAnOutputThatIsOneOfItsInputs hard links"
  "files_tests FileIo.FailedWriteLeavesTheOldFileIntact a file size limit (setrlimit)"
  "files_tests FileIo.AStoppingSignalRemovesTheTemporaryFile a child process (fork) stopped by a signal"
  "files_tests ReadBackupsTest.BackupsKeptAtOnceInTheSameSecondNeverReplaceEachOther threads"
  "files_tests FileIo.TellsStandardOutputByAnyName standard output's descriptor duplicated and redirected (dup, dup2)"
  "files_tests FileIo.CheckOutputRefusesWhatAWriteWouldAndLeavesNothing standard output (\"-\") as an output: emscripten's file system under node has no /dev/stdout"
)

"$root/scripts/deps.sh" cmake make emscripten nodejs node-acorn googletest

# Debian's emscripten 3.1.6 under node 18 and later: its optimizer needs Debian's acorn module,
# which a node from another source does not search, and its loader calls fetch() with a file
# path unless node's own fetch is turned off.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node=(node --no-experimental-fetch)

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" --preset wasm-core "${launcher[@]}" > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"${JOBS:-2}" --target "${suites[@]}" velquor_module velquor_radio_test_module

# The GoogleTest filter that leaves out a suite's excluded tests.
filter_of() {
  local suite="$1" patterns=() line name pattern reason
  for line in "${excluded[@]}"; do
    read -r name pattern reason <<< "$line"
    [ "$name" = "$suite" ] && patterns+=("$pattern")
  done
  local IFS=:
  ((${#patterns[@]})) && echo "-${patterns[*]}" || echo "*"
}

passed=0
failed=0
for suite in "${suites[@]}"; do
  js="$(find "$build/tests" -name "$suite.js" | head -n 1)"
  log="$build/$suite.log"
  echo "== $suite (WebAssembly, under node)"
  if [ -z "$js" ]; then
    echo "$suite was not built"
    failed=$((failed + 1))
    continue
  fi
  for line in "${excluded[@]}"; do
    read -r name pattern reason <<< "$line"
    [ "$name" = "$suite" ] && echo "   kept native: $pattern ($reason)"
  done
  set +e
  # The tests find data/ and their fixtures by the paths they were built with.
  (cd "$build" && timeout 900 "${node[@]}" "$js" --gtest_brief=1 --gtest_filter="$(filter_of "$suite")") \
    > "$log" 2>&1
  status=$?
  set -e
  cat "$log"
  ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  ok="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)"
  ran=${ran:-0}
  ok=${ok:-0}
  bad=$((ran - ok))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    echo "$suite ended with status $status before its summary"
    bad=$((bad + 1))
  fi
  passed=$((passed + ok))
  failed=$((failed + bad))
done
# The module's node test compares with what the native program makes from the same steps.
native="${NATIVE_BUILD_DIR:-$root/build}"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
fi
cmake --build "$native" -j"${JOBS:-2}" --target velquor-cli document_steps > /dev/null
reference="$build/module-reference"
rm -rf "$reference"
mkdir -p "$reference"
cli=(env VELQUOR_PLANS_DIR="$root/data/plans" "$native/cli/velquor-cli")
cp "$root/fuzz/corpus/open/full.tw" "$reference/base.tw"
csv="$root/web/module/test/channels.csv"
"$native/tests/document/document_steps" "$root/web/module/test/steps.tsv" "$root" "$reference/steps.tw"
"${cli[@]}" plan PMR446 "$reference/base.tw" "$reference/plan.tw" --at 4 2> /dev/null
"${cli[@]}" import-csv "$csv" "$reference/base.tw" "$reference/import-replace.tw" 2> /dev/null
"${cli[@]}" import-csv "$csv" "$reference/base.tw" "$reference/import-merge.tw" --merge 2> /dev/null

echo "== the module's node test (web/module/test)"
log="$build/module-test.log"
set +e
VELQUOR_MODULE="$build/web/module/velquor.js" VELQUOR_RADIO_MODULE="$build/web/module/virtual_radio.js" \
  VELQUOR_ROOT="$root" VELQUOR_REFERENCE="$reference" NODE_OPTIONS="--no-experimental-fetch" \
  timeout 300 "${node[@]}" --test "$root"/web/module/test/*.test.mjs > "$log" 2>&1
status=$?
set -e
cat "$log"
ok="$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)"
bad="$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)"
ok=${ok:-0}
bad=${bad:-0}
if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
  echo "the node test ended with status $status"
  bad=1
fi
[ "$ok" -gt 0 ] || { echo "the node test ran nothing"; bad=$((bad + 1)); }
passed=$((passed + ok))
failed=$((failed + bad))

echo "WebAssembly under node: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
