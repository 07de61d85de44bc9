#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the screenshots need, but only those missing.
# Given package names, it installs those instead (scripts/test-windows.sh names its own).
set -euo pipefail
default_packages=(cmake g++ make clang libgtest-dev libbenchmark-dev qt6-base-dev qt6-serialport-dev
          qt6-translations-l10n libcli11-dev xvfb xauth fonts-wqy-zenhei imagemagick ccache socat python3
          dpkg-dev desktop-file-utils lintian help2man man-db librsvg2-bin appstream poppler-utils)
if (($#)); then packages=("$@"); else packages=("${default_packages[@]}"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
