#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Removes what tools/install.sh installed below a prefix: the files its manifest lists, then the
# folders the install made, each once it is empty. Uses sudo only when the prefix is not the
# user's.
#
# usage: tools/uninstall.sh [PREFIX]    (default: /usr/local)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/prefix_access.sh
. tools/prefix_access.sh
(($# <= 1)) || {
  echo "usage: $0 [PREFIX]" >&2
  exit 2
}
prefix=$(realpath -m "${1:-/usr/local}")
manifest=$prefix/$MANIFEST
if [ ! -f "$manifest" ]; then
  echo "regler317: nothing to remove: $prefix holds no install of tools/install.sh ($manifest)" >&2
  exit 1
fi
files=() dirs=()
while read -r kind path; do
  case $kind in
    '#' | '') continue ;;
  esac
  # Files below the prefix, folders also above it (the prefix's parents the install made), so
  # that a damaged list removes nothing else.
  if [ "$kind" = f ] && [[ $path == "$prefix"/* ]]; then
    files+=("$path")
  elif [ "$kind" = d ] && [[ $path == "$prefix"/* || "$prefix/" == "$path"/* ]]; then
    dirs+=("$path")
  else
    echo "regler317: $manifest: '$kind $path' is no file below $prefix nor a folder the" \
      "install made; nothing removed" >&2
    exit 1
  fi
done <"$manifest"
# Removing needs write access to the folder of each file and folder.
parents=()
for path in "${files[@]}" "${dirs[@]}"; do
  parents+=("$(dirname "$path")")
done
prefix_access "${parents[@]}"

echo "regler317: removing ${#files[@]} files from $prefix${as_root[*]:+ (through sudo)}"
"${as_root[@]}" rm -f -- "${files[@]}"
# The deepest folders first; a folder that holds something else stays.
mapfile -t dirs < <(printf '%s\n' "${dirs[@]}" | LC_ALL=C sort -r)
for dir in "${dirs[@]}"; do
  if [ -d "$dir" ] && [ -z "$(ls -A "$dir")" ]; then
    "${as_root[@]}" rmdir -- "$dir"
  fi
done
echo "regler317: uninstalled"
