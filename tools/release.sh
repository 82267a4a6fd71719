#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the committed tree, from scratch, and writes into dist/:
#
#   regler317_<version>_amd64.deb             the Debian package
#   regler317_<version>_arm64.deb             the Debian package for arm64 (Raspberry Pi)
#   regler317-<version>-win64-setup.exe       the Windows installer
#   regler317-<version>-win64-portable.zip    the Windows program alone, with its licence
#   regler317-<version>-web.zip               the web page's files, with its licence
#   regler317-<version>.html                  the web page in one file, to open from disk
#   SHA256SUMS                                the checksums of the others
#
# The arm64 package is cross-built with Debian's arm64 packages, which dpkg takes only where
# arm64 is one of its architectures (tools/deps.sh arm64 says how); elsewhere the release is
# the other five files, and the command says so.
#
# The sources are the last commit's (git archive), built in build/release-tree; every date in
# the files is the last commit's (SOURCE_DATE_EPOCH), so that a second run gives the same files.
#
# usage: tools/release.sh [OUTPUT_DIR]   (default: dist)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
out=$(realpath -m "${1:-dist}")

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the release is built from the last commit; commit or stash your changes first" >&2
  exit 1
fi
tools/deps.sh test
arm64=false
if dpkg --print-foreign-architectures | grep -qx arm64; then
  arm64=true
  tools/deps.sh arm64
fi

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$PWD/build/release-tree
src=$work/src
rm -rf "$work"
mkdir -p "$src"
git archive HEAD | tar -x -C "$src"
# The builds' own paths stay out of the programs.
flags="-ffile-prefix-map=$src/=./"

# The builds' and cpack's lines go through: together they take some minutes.
echo "== Linux: the .deb =="
(cd "$src" && cmake --preset release -DCMAKE_CXX_FLAGS="$flags" >/dev/null)
(cd "$src" && cmake --build --preset release)
(cd "$src/build/release" && cpack -G DEB -B "$work/deb")

if $arm64; then
  echo "== Linux arm64: the .deb =="
  (cd "$src" && cmake --preset arm64-release -DCMAKE_CXX_FLAGS="$flags" >/dev/null)
  (cd "$src" && cmake --build --preset arm64-release)
  (cd "$src/build/arm64-release" && cpack -G DEB -B "$work/deb-arm64")
fi

echo "== Windows: the installer and the portable zip =="
(cd "$src" && cmake --preset windows-release -DCMAKE_CXX_FLAGS="$flags" >/dev/null)
(cd "$src" && cmake --build --preset windows-release)
(cd "$src/build/windows-release" && cpack -G "NSIS;ZIP" -B "$work/windows")

echo "== Web: the page's zip and the one-file page =="
(cd "$src" && cmake --preset web -DBUILD_TESTING=OFF >/dev/null)
(cd "$src" && cmake --build --preset web --target page_zip page_onefile)

rm -rf "$out"
mkdir -p "$out"
cp "$work"/deb/*.deb "$work"/windows/*.exe "$work"/windows/*.zip "$out/"
if $arm64; then
  cp "$work"/deb-arm64/*.deb "$out/"
fi
cp "$src"/build/web/frontends/web/*-web.zip "$src"/build/web/frontends/web/*.html "$out/"
(
  cd "$out"
  sha256sum -- *.deb *.exe *.zip *.html >SHA256SUMS
  sha256sum --quiet -c SHA256SUMS
)
echo "== $out =="
(cd "$out" && ls -l -- *.deb *.exe *.zip *.html SHA256SUMS)
if ! $arm64; then
  echo "release: without the arm64 package: dpkg on this system takes no arm64 packages" \
    "(tools/deps.sh arm64 says how to add them)"
fi
