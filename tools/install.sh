#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs regler317 below a prefix without a package: the program, its desktop entry, AppStream
# metainfo, icons, manual page, changelog and copyright file.
#
# It builds what the install takes (in the release build that ./run.sh makes), installs that as
# the user into a staging folder of the build, and copies it from there into the prefix, through
# sudo only when the prefix is not the user's (like the default /usr/local). So no root-owned
# file lands in the build folder. Every file it writes and every folder it makes is listed in
# PREFIX/share/regler317/install_manifest.txt, which tools/uninstall.sh follows; an earlier
# install into the same prefix is removed first.
#
# usage: tools/install.sh [--build-dir DIR] [PREFIX]    (default prefix: /usr/local)
#   --build-dir DIR  install from this configured build instead of the release build
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
# shellcheck source=tools/prefix_access.sh
. tools/prefix_access.sh

build_dir=
if [ "${1:-}" = --build-dir ]; then
  build_dir=${2:?usage: $0 [--build-dir DIR] [PREFIX]}
  shift 2
fi
(($# <= 1)) || {
  echo "usage: $0 [--build-dir DIR] [PREFIX]" >&2
  exit 2
}
prefix=$(realpath -m "${1:-/usr/local}")
prefix_access "$prefix"

if [ -z "$build_dir" ]; then
  build_dir=build/release
  tools/deps.sh run
  if [ ! -f build/release/build.ninja ]; then
    echo "regler317: configuring the release build (once)"
    cmake --preset release >/dev/null
  fi
fi
echo "regler317: building what the install takes"
cmake --build "$build_dir" --target install_files | { grep -v '^ninja: no work to do' || true; } ||
  {
    status=$?
    echo "regler317: the build failed (exit status $status); nothing installed" >&2
    exit "$status"
  }

stage=$(realpath -m "$build_dir/install-stage")
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build_dir" --prefix "$prefix" >"$stage.log" ||
  {
    status=$?
    cat "$stage.log"
    echo "regler317: cmake --install failed (exit status $status); nothing installed" >&2
    exit "$status"
  }
outside=$(cd "$stage" && find . -type f ! -path ".$prefix/*")
if [ -n "$outside" ]; then
  echo "regler317: the install rules write outside $prefix:" "$outside" >&2
  exit 1
fi

if [ -f "$prefix/$MANIFEST" ]; then
  echo "regler317: removing the earlier install in $prefix first"
  tools/uninstall.sh "$prefix"
fi

# The folders that do not exist yet, the prefix's own missing parents first; then the files.
created=()
missing=$prefix
while [ ! -e "$missing" ]; do
  created=("$missing" "${created[@]}")
  missing=$(dirname "$missing")
done
while IFS= read -r dir; do
  [ -e "$prefix/$dir" ] || created+=("$prefix/$dir")
done < <(cd "$stage$prefix" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)
mkdir -p "$(dirname "$stage$prefix/$MANIFEST")"
[ -e "$prefix/$(dirname "$MANIFEST")" ] || created+=("$prefix/$(dirname "$MANIFEST")")
mapfile -t files < <(cd "$stage$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
{
  echo "# Written by tools/install.sh; tools/uninstall.sh $prefix removes what it lists:"
  echo "# the files (f) and the folders the install made (d), once they are empty."
  for dir in "${created[@]}"; do echo "d $dir"; done
  for file in "${files[@]}"; do echo "f $prefix/$file"; done
  echo "f $prefix/$MANIFEST"
} >"$stage$prefix/$MANIFEST"
# The manifest first: what a broken-off install wrote can still be removed.
files=("$MANIFEST" "${files[@]}")

echo "regler317: installing ${#files[@]} files into $prefix${as_root[*]:+ (through sudo)}"
for dir in "${created[@]}"; do
  "${as_root[@]}" mkdir -m 755 "$dir"
done
for file in "${files[@]}"; do
  "${as_root[@]}" install -m "$(stat -c %a "$stage$prefix/$file")" \
    "$stage$prefix/$file" "$prefix/$file"
done
rm -rf "$stage" "$stage.log"
echo "regler317: installed; tools/uninstall.sh $prefix removes it again"
