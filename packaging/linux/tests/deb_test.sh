#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb with CPack into a directory of its own, then checks its fields, its file list
# and, unpacked, its files.
# usage: deb_test.sh BUILD_DIR SCRATCH_DIR PACKAGE VERSION CHECKER CHECKER_ARGS...
set -euo pipefail
build_dir=$1 scratch=$2 package=$3 version=$4 checker=$5
shift 5

fail() {
  echo "FAIL: $*"
  failed=1
}
failed=0

rm -rf "$scratch"
mkdir -p "$scratch"
# A builder whose umask lets the group write (a plain user's on Debian) still makes 0755 folders.
if ! (umask 0002 && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch") \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
fi
shopt -s nullglob
debs=("$scratch"/*.deb)
if [ "${#debs[@]}" -ne 1 ]; then
  echo "FAIL: expected one .deb in $scratch, found ${#debs[@]}"
  exit 1
fi
deb=${debs[0]}
echo "checking $deb"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)', expected '$package'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected '$version'"
dpkg-deb --extract "$deb" "$scratch/root"
program=("$scratch"/root/usr/bin/*)
# The architecture that the program was built for, by Debian's name, whichever machine built it.
machine=$(readelf -hW "${program[0]}" | awk -F: '$1 ~ /Machine/ {gsub(/^ +/, "", $2); print $2}')
case $machine in
  AArch64) arch=arm64 ;;
  'Advanced Micro Devices X86-64') arch=amd64 ;;
  *) arch="the architecture of '$machine'" ;;
esac
[ "$(field Architecture)" = "$arch" ] ||
  fail "Architecture is '$(field Architecture)', expected $arch"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ -n "$(field Section)" ] || fail "no Section"
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "Description has no text below its summary line"
long_lines=$(awk 'length($0) > 79' <<<"$description")
[ -z "$long_lines" ] || fail "Description lines longer than 79 characters: $long_lines"
# dpkg-shlibdeps puts the libraries' packages with their minimum versions into Depends: the
# packages that hold the program's libraries on this system (the releases name them differently,
# libqt6core6 or libqt6core6t64).
# The libraries are listed by the program's own dynamic loader, as ldd does, under the emulator
# that REGLER317_EMULATOR names in a cross build.
depends=$(field Depends)
read -ra emulator <<<"${REGLER317_EMULATOR:-}"
loader=$(readelf -lW "${program[0]}" | sed -n 's/.*Requesting program interpreter: \(.*\)\]$/\1/p')
libraries=$("${emulator[@]}" "$loader" --list "${program[0]}" | awk '/=> \// {print $3}' |
  grep -E '/lib(Qt6Widgets|Qt6Gui|Qt6Core|c|stdc\+\+)\.so' || true)
[ "$(wc -l <<<"$libraries")" -eq 5 ] ||
  fail "expected the five libraries in the loader's list: $libraries"
for library in $libraries; do
  # dpkg knows the file under /usr, or (before the merged /usr of Debian 13) under /lib.
  real=$(realpath "$library")
  lib=$({ dpkg-query --search "$real" || dpkg-query --search "${real#/usr}"; } 2>/dev/null |
    head -n 1 | cut -d: -f1)
  grep -qE "(^|, )${lib//+/\\+} \(>= [^)]+\)(,|$)" <<<"$depends" ||
    fail "Depends lacks '$lib (>= ...)', the package of $library: $depends"
done

# What no library dependency shows: the platform plugins and the face with Arial's metrics, by
# the name of either release.
for package in 'qt6-qpa-plugins' 'fonts-liberation \(>= 1:2\) \| fonts-liberation2'; do
  grep -qE "(^|, )$package(,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Lintian, Debian's package checker, finds nothing at all: no error, warning, information or
# pedantic note (the German words it takes for misspellings are overridden in the package). Not in
# a sanitizer build, whose program lacks the hardening of a package's build on purpose.
if [ "${LINTIAN:-}" = 1 ]; then
  if ! report=$(lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" 2>&1); then
    fail "lintian:
$report"
  fi
fi

# File list: everything below /usr, owned by root, the program executable, the rest plain.
while read -r mode owner _size _date _time path _; do
  case $path in
    ./ | ./usr/ | ./usr/*) ;;
    *)
      fail "$path lies outside /usr"
      continue
      ;;
  esac
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case $mode in d*)
    [ "$mode" = drwxr-xr-x ] || fail "$path has mode $mode, expected drwxr-xr-x"
    continue
    ;;
  esac
  case $path in
    ./usr/bin/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, expected $want"
done < <(dpkg-deb --contents "$deb")
listing=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for pattern in '^\./usr/bin/[^/]+$' \
  '^\./usr/share/applications/[^/]+\.desktop$' \
  '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' \
  '^\./usr/share/icons/hicolor/[^/]+/apps/[^/]+\.png$'; do
  grep -qE "$pattern" <<<"$listing" || fail "no file in the package matches $pattern"
done

# The unpacked files themselves; the program finds its libraries in the system's places.
for binary in "$scratch"/root/usr/bin/*; do
  paths=$(readelf -dW "$binary" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || fail "$binary carries a library search path: $paths"
done
/usr/bin/python3 "$checker" "$scratch/root/usr" "$@" --stripped --package || failed=1

exit "$failed"
