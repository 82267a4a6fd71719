#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages the project needs, on Debian 12 and Debian 13, in one list of three parts:
# what building and running the program takes (run.sh), what the tests add (test.sh), the Windows
# build under Wine among them, and what the web page takes (tools/serve_web.sh; test.sh too).
# Installs what is missing and nothing else; as a plain user it asks sudo for apt-get and for
# nothing more. Where the two releases name a package differently, the release's own name is
# taken (below).
#
# The arm64 build (cross-built, its tests under qemu-user) has a list of its own: it needs Debian's
# arm64 packages beside this machine's, which dpkg takes only once arm64 is one of its
# architectures. This script never adds it: tools/clean_root_check.py arm64 does so in a root of its
# own, and the README gives the step (and its undo) for a contributor's own system.
#
# usage: tools/deps.sh run|test|web|arm64
#        tools/deps.sh --list run|test|web|arm64   (prints the release's list, installs nothing)
set -euo pipefail

# The Liberation 2 faces are fonts-liberation2 on Debian 12 and fonts-liberation on Debian 13
# (where fonts-liberation2 is an empty transitional package).
liberation=fonts-liberation
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
  liberation=fonts-liberation2
fi

run_packages=(
  # build: compiler, CMake with Ninja, Qt Widgets
  g++ cmake ninja-build qt6-base-dev libgl-dev
  # run: Qt's platform plugins (xcb, offscreen) and the face with Arial's metrics
  qt6-qpa-plugins "$liberation" fontconfig
)
test_packages=(
  # unit tests, the German locale; git for the release command and its test
  libgtest-dev locales git
  # Qt SVG: the drawing program of layout/images writes the pictures' SVGs with it (its test
  # builds it), and the SVGs' test rasterises them with it
  qt6-svg-dev
  # real windows: a virtual X server, a window manager, its remote control, Debian's python3 with
  # X and image modules, and DejaVu for the check that captions fit in a face wider than Arial
  xvfb openbox wmctrl python3 python3-xlib python3-pil fonts-dejavu-core
  # a Wayland desktop: a headless compositor, its X server for X clients, Qt's Wayland platform
  weston xwayland qt6-wayland
  # the sanitizer and fuzzing build (clang with its runtimes, llvm's symbolizer for the
  # sanitizers' reports), the hardening check
  clang libclang-rt-dev llvm devscripts
  # packaging: the desktop entry and AppStream validators, dpkg-shlibdeps, lintian, and makensis
  # for the Windows installer
  desktop-file-utils appstream dpkg-dev lintian nsis
  # the Windows program: mingw-w64's C++ compiler (-posix threads) with windres, GoogleTest's
  # sources to cross-build, zlib for it (the pictures are stored compressed), Wine to run the
  # tests (64-bit only), Debian's PIL for the baked pictures
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev googletest wine wine64
  # the accessibility test: a private session bus, the AT-SPI bus and registry, pyatspi
  dbus-daemon at-spi2-core python3-pyatspi
  # format and lint checks of C++, shell and Python
  clang-format clang-tidy shfmt shellcheck black flake8
  # the keystroke benchmark's instruction counts (callgrind), which the suite runs once
  valgrind
)
# The web page. Building it: clang 22 with its WebAssembly C++ library, from the release's
# security suite (installing libc++-22-dev-wasm32 removes the wasm32 packages of the release's
# default clang, which nothing here uses), and fonttools with Brotli to cut the faces down to WOFF2.
web_packages=(
  clang-22 lld-22 libc++-22-dev-wasm32 libc++abi-22-dev-wasm32 libclang-rt-22-dev-wasm32 wasi-libc
  fonttools python3-fonttools python3-brotli
)
# Testing it: Debian's Chromium, headless, through its driver with Debian's Selenium; nothing
# downloads a browser. Node.js with npm for the npm tools below. Debian's npm comes with Debian's
# nodejs; where a nodejs of another source brings its own npm, Debian's would conflict with it.
web_test_packages=(chromium chromium-driver python3-selenium nodejs)
if ! command -v npm >/dev/null 2>&1; then
  web_test_packages+=(npm)
fi
# The arm64 build: CMake with Ninja, the cross compilers and binutils, Qt's build tools of this
# machine with Qt's arm64 libraries and plugins (Qt SVG for the pictures' test), GoogleTest's
# sources, qemu-user, clang with the arm64 sanitizer runtimes and llvm's symbolizer; for its
# tests this machine's X server, window manager, Wayland compositor, AT-SPI bus and Python
# modules (as in the test list), the faces, and the packaging tools.
arm64_packages=(
  cmake ninja-build crossbuild-essential-arm64 qt6-base-dev-tools googletest qemu-user-static
  qt6-base-dev:arm64 libgl-dev:arm64 qt6-qpa-plugins:arm64 qt6-wayland:arm64 qt6-svg-dev:arm64
  clang libclang-rt-dev:arm64 llvm
  "$liberation" fonts-dejavu-core fontconfig locales git
  xvfb openbox wmctrl python3 python3-xlib python3-pil weston xwayland
  dbus-daemon at-spi2-core python3-pyatspi
  desktop-file-utils appstream dpkg-dev lintian devscripts
)

# The npm tools of the tests (tools/node: ESLint, axe-core), at the exact versions of its
# package-lock.json, installed with npm ci into build/node, again only when the lock changes. The
# packages come from npm's cache there when they can (npm_config_cache names another).
npm_tools() {
  [ "$1" = test ] || return 0
  local root dir
  root=$(cd "$(dirname "$0")/.." && pwd)
  dir=$root/build/node
  if cmp -s "$root/tools/node/package-lock.json" "$dir/installed-lock.json"; then
    return 0
  fi
  echo "regler317: installing the npm tools of the tests into build/node with npm ci (once)"
  mkdir -p "$dir"
  cp "$root/tools/node/package.json" "$root/tools/node/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --ignore-scripts --prefer-offline --no-audit --no-fund \
    --no-update-notifier --loglevel=error --cache "${npm_config_cache:-$dir/cache}" >/dev/null)
  cp "$root/tools/node/package-lock.json" "$dir/installed-lock.json"
}

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
case ${1:-} in
  run)
    purpose="building and running regler317"
    packages=("${run_packages[@]}")
    ;;
  test)
    purpose="building and testing regler317"
    packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
      "${web_test_packages[@]}")
    ;;
  web)
    purpose="building and serving the web page of regler317"
    packages=("${run_packages[@]}" "${web_packages[@]}")
    ;;
  arm64)
    purpose="cross-building and testing regler317 for arm64"
    packages=("${arm64_packages[@]}")
    ;;
  *)
    echo "usage: $0 [--list] run|test|web|arm64" >&2
    exit 2
    ;;
esac
if $list; then
  echo "${packages[*]}"
  exit 0
fi
if [ "$1" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  {
    echo "regler317: the arm64 build needs Debian's arm64 packages, and dpkg on this system does"
    echo "not take them (arm64 is not one of its architectures). Either build in a clean root"
    echo "that the project makes and removes (as root; it leaves this system as it is):"
    echo "  tools/clean_root_check.py arm64"
    echo "or add the architecture here (see the README for what that changes and its undo):"
    echo "  dpkg --add-architecture arm64 && apt-get update"
  } >&2
  exit 1
fi

# The German locale is for the tests only.
need_locale=false
if [ "$1" != run ] && [ "$1" != web ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  need_locale=true
fi

# One dpkg-query for the whole list: installed packages print "name architecture installed". A
# name without ":architecture" is this machine's package (or one for all architectures): where
# dpkg also takes arm64 packages, qt6-base-dev:arm64 alone is not qt6-base-dev.
# shellcheck disable=SC2016
installed=$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' "${packages[@]}" \
  2>/dev/null || true)
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  case $p in
    *:*) grep -qxF "${p%%:*} ${p#*:} installed" <<<"$installed" || missing+=("$p") ;;
    *) grep -qxE "${p//+/\\+} ($native|all) installed" <<<"$installed" || missing+=("$p") ;;
  esac
done
if ((${#missing[@]} == 0)) && ! $need_locale; then
  npm_tools "$1"
  exit 0
fi

# Root runs apt-get itself; a plain user through sudo, for apt-get and locale-gen alone.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "regler317: $purpose needs Debian packages that are missing, and installing them"
      echo "needs root, but this user is not root and sudo is not installed. As root, run:"
      if ((${#missing[@]})); then
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      fi
      if $need_locale; then
        printf '%s\n' "  sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen && locale-gen"
      fi
      echo "Then start it again."
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi

if ((${#missing[@]})); then
  echo "regler317: installing ${#missing[@]} Debian packages for $purpose; this happens once" \
    "and may take some minutes:"
  echo "  ${missing[*]}"
  # apt-get's own lines (without its progress bars) show what it is fetching and setting up.
  export DEBIAN_FRONTEND=noninteractive
  echo "regler317: updating the package lists"
  "${as_root[@]}" apt-get -q update
  echo "regler317: downloading and installing"
  "${as_root[@]}" apt-get -q install -y --no-install-recommends "${missing[@]}"
  echo "regler317: packages installed"
fi
if $need_locale; then
  echo "regler317: generating the German locale de_DE.UTF-8 for the tests (once)"
  "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen >/dev/null
fi
npm_tools "$1"
