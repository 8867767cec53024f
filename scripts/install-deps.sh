#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev
  libicu-dev libasound2-dev alsa-utils
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-xkb-utils imagemagick poppler-utils x11-utils
  locales libreoffice-calc-nogui python3-xlrd libxlsxwriter-dev python3-openpyxl
  libsecret-1-dev radicale openssl gnome-keyring dbus-daemon
  dpkg-dev file desktop-file-utils appstream lintian
  dbus at-spi2-core python3-pyatspi
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The tests read text under Hungarian and English locales.
wanted_locales=()
for l in en_US hu_HU; do
  locale -a 2>/dev/null | grep -qix "$l.utf-\?8" || wanted_locales+=("$l")
done
if ((${#wanted_locales[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  for l in "${wanted_locales[@]}"; do
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  done
  $sudo_cmd locale-gen
fi
