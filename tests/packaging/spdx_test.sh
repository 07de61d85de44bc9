#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh on a small tree: the check names each source without the licence line and
# fails, adding puts the line where each kind of file keeps its comments (after a "#!" line), a
# second run changes nothing, and files that are not sources are left alone.
set -u
spdx="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tag="SPDX-License-Identifier: GPL-3.0-or-later"

mkdir -p "$work/src/image" "$work/src/.ci" "$work/src/build/x" "$work/src/tests/a_fixture"
printf '#pragma once\nint f();\n' > "$work/src/image/f.h"
printf '// %s\nint f() { return 1; }\n' "$tag" > "$work/src/image/f.cpp"
printf '#!/usr/bin/env bash\necho run\n' > "$work/src/.ci/run"
printf 'add_library(x f.cpp)\n' > "$work/src/image/CMakeLists.txt"
printf 'int generated;\n' > "$work/src/build/x/gen.cpp"
printf 'int planted;\n' > "$work/src/tests/a_fixture/planted.cpp"
printf 'plain notes\n' > "$work/src/notes.md"
chmod +x "$work/src/.ci/run"

out="$("$spdx" --check "$work/src")"
rc=$?
[ "$rc" -eq 1 ] || fail "check with missing lines exited $rc"
for f in image/f.h .ci/run image/CMakeLists.txt; do
  grep -qx "no SPDX-License-Identifier line: $f" <<< "$out" || fail "check did not name $f"
done
for f in image/f.cpp gen.cpp planted.cpp notes.md; do
  grep -q "$f" <<< "$out" && fail "check named $f"
done

"$spdx" "$work/src" > /dev/null || fail "adding exited non-zero"
[ "$(head -n 1 "$work/src/image/f.h")" = "// $tag" ] || fail "C++ header line"
[ "$(sed -n 2p "$work/src/image/f.h")" = "#pragma once" ] || fail "header content moved"
[ "$(head -n 1 "$work/src/.ci/run")" = "#!/usr/bin/env bash" ] || fail "#! line not first"
[ "$(sed -n 2p "$work/src/.ci/run")" = "# $tag" ] || fail "script line"
[ -x "$work/src/.ci/run" ] || fail "script lost its execute bit"
[ "$(head -n 1 "$work/src/image/CMakeLists.txt")" = "# $tag" ] || fail "CMake line"
[ "$(grep -c SPDX "$work/src/image/f.cpp")" -eq 1 ] || fail "a tagged file was tagged again"
for f in build/x/gen.cpp tests/a_fixture/planted.cpp notes.md; do
  grep -q SPDX "$work/src/$f" && fail "$f was changed"
done

before="$(cd "$work/src" && find . -type f -exec md5sum {} + | sort)"
again="$("$spdx" "$work/src")" || fail "second run exited non-zero"
[ -z "$again" ] || fail "second run reported: $again"
after="$(cd "$work/src" && find . -type f -exec md5sum {} + | sort)"
[ "$before" = "$after" ] || fail "second run changed files"
"$spdx" --check "$work/src" > /dev/null || fail "check after adding"

[ "$failures" -eq 0 ] && echo "spdx script checks passed"
exit "$failures"
