#!/usr/bin/env bash
# Rebuilds draw_images in a throwaway folder and redraws the pictures and icon in layout/images/.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel 2>/dev/null || (cd "$here/../.." && pwd))
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel >/dev/null
# No display is needed to paint into images.
QT_QPA_PLATFORM=offscreen "$build/draw_images" "$root/layout/images"
echo "written to $root/layout/images"
