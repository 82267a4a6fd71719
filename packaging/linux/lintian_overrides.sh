#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the package's lintian overrides for the lintian of the system that builds it: the
# releases' lintian differ in which of them it would report (Debian 13's knows the AppStream
# check, which Debian 12's calls an alien tag; Debian 12's reads the words in binaries, Debian
# 13's does not), and lintian warns of an override it does not use. Each override is kept when
# this lintian knows its tag and, for the binary's words, reads words in binaries at all. Without
# lintian, every override is kept.
# usage: lintian_overrides.sh TEMPLATE OUTPUT
set -euo pipefail
template=$1 output=$2
if ! command -v lintian >/dev/null 2>&1; then
  cp "$template" "$output"
  exit 0
fi

# Whether lintian reports a misspelling in a binary: a copy of a system program with one in a
# section of its own, in a package of its own.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
mkdir -p "$probe/p/DEBIAN" "$probe/p/usr/bin"
printf 'this will recieve nothing\n' >"$probe/words"
objcopy --add-section .words="$probe/words" "$(type -P true)" "$probe/p/usr/bin/probe"
printf 'Package: probe\nVersion: 1\nArchitecture: %s\nMaintainer: probe <probe@example.org>\nDescription: probe\n probe\n' \
  "$(dpkg --print-architecture)" >"$probe/p/DEBIAN/control"
dpkg-deb --root-owner-group --build "$probe/p" "$probe/probe.deb" >/dev/null
report=$(lintian --no-override --display-info "$probe/probe.deb" 2>&1 || true)
binary_words=false
if grep -q 'spelling-error-in-binary' <<<"$report"; then
  binary_words=true
fi

: >"$output"
while IFS= read -r line; do
  tag=$(sed -n 's/^[^#][^:]*: \([^ ]*\).*/\1/p' <<<"$line")
  if [ -n "$tag" ]; then
    lintian-explain-tags "$tag" >/dev/null 2>&1 || continue
    [ "$tag" != spelling-error-in-binary ] || $binary_words || continue
  fi
  printf '%s\n' "$line" >>"$output"
done <"$template"
