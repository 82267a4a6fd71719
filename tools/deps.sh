#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need. This is the one list
# of them; run.sh and test.sh call it first. Nothing is installed when everything is present.
set -euo pipefail

packages=(
  # build
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # runtime: platform plugins (xcb, offscreen), fonts
  qt6-qpa-plugins fonts-liberation2 fontconfig
  # tests: unit tests, a virtual X server, the German locale
  libgtest-dev xvfb xauth x11-utils locales clang-format
  # tests of the real window: a window manager, its remote control, screenshots from Debian's python3
  openbox wmctrl python3 python3-xlib python3-pil
  # the sanitizer and fuzzing build (clang with its runtimes), the hardening check
  clang libclang-rt-14-dev devscripts
  # packaging tests: windres, the desktop entry and AppStream validators, dpkg-shlibdeps
  binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev
  # the accessibility test: a private session bus, the AT-SPI bus and registry, pyatspi
  dbus-daemon at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number tests also run under a German locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${sudo[@]}" locale-gen >/dev/null
fi
