#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Redraws every picture with tools/draw_images/regenerate.sh into a scratch folder and checks that
# layout/images holds exactly what the drawing program draws, byte for byte: the committed
# pictures always come from the drawing code.
# usage: draw_images_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1 scratch=$2
committed=$source_dir/layout/images
drawn=$scratch/drawn

rm -rf "$scratch"
mkdir -p "$scratch"
status=0
"$source_dir/tools/draw_images/regenerate.sh" "$drawn" || status=$?
if ((status != 0)); then
  echo "FAIL: tools/draw_images/regenerate.sh ended with status $status"
  exit "$status"
fi

failed=0
while IFS= read -r name; do
  echo "FAIL: layout/images/$name is not drawn by tools/draw_images"
  failed=1
done < <(comm -23 <(ls -A "$committed") <(ls -A "$drawn"))
while IFS= read -r name; do
  echo "FAIL: tools/draw_images draws $name, which layout/images lacks"
  failed=1
done < <(comm -13 <(ls -A "$committed") <(ls -A "$drawn"))
count=0
for file in "$drawn"/*; do
  name=$(basename "$file")
  [ -f "$committed/$name" ] || continue
  if cmp -s "$file" "$committed/$name"; then
    count=$((count + 1))
  else
    echo "FAIL: layout/images/$name differs from what tools/draw_images draws"
    failed=1
  fi
done
if ((failed)); then
  echo "Redraw them with tools/draw_images/regenerate.sh and commit the result."
  exit 1
fi
echo "layout/images: all $count files are what tools/draw_images draws"
