#!/usr/bin/env bash
# Builds the Debian package from an existing build folder, unpacks it into a scratch folder and
# checks that every file lands where the system looks for it and that the dependencies name the
# Qt libraries. Then checks where `cmake --install` puts the udev rule for each kind of prefix.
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
for file in usr/share/applications/velquor.desktop \
            usr/share/mime/packages/velquor-tw.xml \
            usr/share/icons/hicolor/scalable/apps/velquor.svg \
            usr/lib/udev/rules.d/60-velquor-serial.rules; do
  [ -s "$root/$file" ] || fail "$file missing"
done
# Nothing outside /usr, nothing under /usr/local.
stray="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr; find usr/local 2>/dev/null)"
[ -z "$stray" ] || fail "files outside /usr or in /usr/local: $stray"
desktop-file-validate "$root/usr/share/applications/velquor.desktop" || fail "packaged desktop entry"
# The packaged command line program runs (stripped, linked against the system's libraries).
"$root/usr/bin/velquor-cli" new "$work/x.tw" && [ -s "$work/x.tw" ] || fail "packaged velquor-cli"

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
