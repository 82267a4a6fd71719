#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Saves screenshots of the program's window, framed by openbox under Xvfb, for the README:
# screenshot.png at 96 dpi and screenshot@2x.png at scale factor 2. Builds the release program
# first (as ./run.sh does), unless --build-dir names another configured build to take it from.
# The real-window test takes each picture and checks the window; only a picture that passed
# replaces the old one.
#
# usage: tools/screenshot.sh [--build-dir DIR] [OUTPUT_DIR]    (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/screenshot_build.sh
. tools/screenshot_build.sh release "the program" "$@"
check=frontends/qt/tests/real_window_test.py
for scale in 1 2; do
  name=screenshot.png
  [ "$scale" = 1 ] || name=screenshot@${scale}x.png
  echo "regler317: $out/$name"
  /usr/bin/python3 "$check" "$build_dir/frontends/qt/regler317" --scale "$scale" \
    --save "$out/${name%.png}.new.png"
  mv "$out/${name%.png}.new.png" "$out/$name"
done
