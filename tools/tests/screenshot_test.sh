#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screenshot script as the developer runs it, into a scratch folder and with the program of
# this build: it must end well, and its pictures must be the README's in docs/ pixel for pixel
# (the window is the same), but for the blinking caret (see same_pictures.py). So a change to
# the window that leaves docs/ behind fails here too.
# usage: screenshot_test.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR SCRIPT PICTURE...
set -euo pipefail
source_dir=$1 build_dir=$2 scratch=$3 script=$4
shift 4

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$source_dir/tools/$script" --build-dir "$build_dir" "$scratch/shots" \
  >"$scratch/log" 2>&1; then
  cat "$scratch/log"
  echo "FAIL: tools/$script failed"
  exit 1
fi
if ! /usr/bin/python3 "$source_dir/tools/tests/same_pictures.py" "$source_dir/docs" \
  "$scratch/shots" "$@"; then
  echo "FAIL: docs/ no longer shows the window; tools/$script renews it" \
    "(the new pictures are in $scratch/shots)"
  exit 1
fi
