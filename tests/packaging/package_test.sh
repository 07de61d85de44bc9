#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from an existing build folder, unpacks it into a scratch folder and
# checks that every file lands where the system looks for it, that the manual pages say what the
# programs say, and that the dependencies name the Qt libraries. Then checks where `cmake --install` puts the udev rule for each kind of prefix.
set -u
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in $work/out"; exit 1; }
deb="${debs[0]}"

# Depends comes from dpkg-shlibdeps: Qt's widgets, serial port and core libraries, the C library.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6core6 libqt6widgets6 libqt6serialport6 libc6; do
  [[ ",$depends," =~ [,\ ]$lib[\ ,\(] ]] || fail "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Package)" = velquor ] || fail "package name"

root="$work/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
for program in velquor velquor-cli velquor-radio-sim; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program missing or not executable"
done
app=org.velquor.Programmer
for file in usr/share/applications/$app.desktop \
            usr/share/metainfo/$app.metainfo.xml \
            usr/share/mime/packages/velquor-tw.xml \
            usr/share/icons/hicolor/scalable/apps/$app.svg \
            usr/lib/udev/rules.d/60-velquor-serial.rules \
            usr/share/doc/velquor/copyright \
            usr/share/doc/velquor/changelog.gz; do
  [ -s "$root/$file" ] || fail "$file missing"
done
# The icon at every size a desktop asks for, each picture as large as its folder says.
for size in 16 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png"
  got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png" 2>&1)"
  [ "$got" = "${size}x$size" ] || fail "icon ${size}x$size: $got"
done
# The changelog is Debian's form of CHANGELOG.md, its newest entry the package's version.
version="$(dpkg-deb -f "$deb" Version)"
zcat "$root/usr/share/doc/velquor/changelog.gz" | head -n 1 | grep -q "^velquor ($version) " ||
  fail "changelog does not start with version $version"

# Manual pages: one per program, and velquor-cli's names every verb and every option of each,
# as the program itself lists them.
manual() { LC_ALL=C MANWIDTH=250 man -l "$root/usr/share/man/man1/$1.1.gz" 2> "$work/man.err" | col -b; }
for program in velquor velquor-cli velquor-radio-sim; do
  text="$(manual "$program")"
  grep -q "^NAME" <<< "$text" && grep -q "$program" <<< "$text" || fail "manual page of $program"
  [ -s "$work/man.err" ] && fail "man warns on $program: $(cat "$work/man.err")"
done
cli_manual="$(manual velquor-cli)"
verbs="$("$root/usr/bin/velquor-cli" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF { print $1 }')"
[ "$(wc -w <<< "$verbs")" -ge 7 ] || fail "velquor-cli --help lists too few verbs: $verbs"
for verb in $verbs; do
  # The verb's own subsection: from its heading to the next heading.
  section="$(awk -v verb="$verb" '/^   [^ ]/ { on = ($1 == verb) } /^[^[:space:]]/ { on = 0 } on' <<< "$cli_manual")"
  [ -n "$section" ] || { fail "manual page has no section for the verb $verb"; continue; }
  for option in $("$root/usr/bin/velquor-cli" "$verb" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    [ "$option" = --help ] && continue
    grep -q -- "$option" <<< "$section" || fail "manual page lacks $verb $option"
  done
done
# The exit statuses every verb shares, as --help gives them.
for status in "Exit status" "the output could not be written" "131 QUIT"; do
  grep -q -- "$status" <<< "$cli_manual" || fail "manual page lacks the exit statuses (\"$status\")"
done
# Nothing outside /usr, nothing under /usr/local.
stray="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr; find usr/local 2>/dev/null)"
[ -z "$stray" ] || fail "files outside /usr or in /usr/local: $stray"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "packaged desktop entry"
# The packaged command line program runs (stripped, linked against the system's libraries).
"$root/usr/bin/velquor-cli" new "$work/x.tw" && [ -s "$work/x.tw" ] || fail "packaged velquor-cli"
# The channel plans are in the package, where the packaged programs look for them.
for plan in "$(cd "$(dirname "$0")/../.." && pwd)"/data/plans/*.csv; do
  [ -s "$root/usr/share/velquor/plans/$(basename "$plan")" ] || fail "plan $(basename "$plan") missing"
done
env -u VELQUOR_PLANS_DIR XDG_DATA_HOME="$work/nowhere" "$root/usr/bin/velquor-cli" plans |
  grep -q '^PMR446 *16 channels' || fail "packaged velquor-cli finds no plans"

# `cmake --install`: the default prefix puts the rule where udev reads it, /etc/udev/rules.d; the
# prefix /usr puts it beside the system's rules; another prefix keeps it under itself.
rule=60-velquor-serial.rules
install_to() {  # install_to PREFIX DESTDIR
  DESTDIR="$2" cmake --install "$build" --prefix "$1" > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install --prefix $1"; }
}
install_to /usr/local "$work/local"
[ -s "$work/local/etc/udev/rules.d/$rule" ] || fail "prefix /usr/local: rule not in /etc/udev/rules.d"
[ ! -e "$work/local/usr/local/lib/udev" ] || fail "prefix /usr/local: rule where udev never reads"
[ -x "$work/local/usr/local/bin/velquor-cli" ] || fail "prefix /usr/local: velquor-cli"
install_to /usr "$work/system"
[ -s "$work/system/usr/lib/udev/rules.d/$rule" ] || fail "prefix /usr: rule not in /usr/lib/udev/rules.d"
[ ! -e "$work/system/etc" ] || fail "prefix /usr: wrote into /etc"
install_to "$work/opt" ""
[ -s "$work/opt/lib/udev/rules.d/$rule" ] || fail "own prefix: rule not in PREFIX/lib/udev/rules.d"

[ "$failures" -eq 0 ] && echo "package checks passed"
exit "$failures"
