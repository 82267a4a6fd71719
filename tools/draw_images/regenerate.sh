#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds draw_images in a throwaway folder and redraws the pictures, the icons and the
# installer's picture: into layout/images/, or into the folder given as the only argument.
#
#   regenerate.sh [OUTPUT_FOLDER]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel 2>/dev/null || (cd "$here/../.." && pwd))
if (($# > 1)); then
  echo "usage: $0 [OUTPUT_FOLDER]" >&2
  exit 2
fi
out=${1:-$root/layout/images}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# The build's output is shown only when it fails.
if ! cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "regenerate.sh: configuring draw_images failed" >&2
  exit 1
fi
if ! cmake --build "$build" --parallel >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "regenerate.sh: building draw_images failed" >&2
  exit 1
fi
# No display is needed to paint into images.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$build "$build/draw_images" "$out"
echo "written to $out"
