#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Saves a screenshot of the Windows program's window under Wine, framed by openbox under Xvfb,
# for the README: screenshot-windows.png at 96 dpi. Builds the program in the Windows build
# (windows preset) first, unless --build-dir names another configured Windows build to take it
# from. The real-window test takes the picture and checks the window; only a picture that passed
# replaces the old one.
#
# usage: tools/screenshot_windows.sh [--build-dir DIR] [OUTPUT_DIR]    (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/screenshot_build.sh
. tools/screenshot_build.sh windows "the Windows program" "$@"
echo "regler317: $out/screenshot-windows.png"
/usr/bin/python3 frontends/win32/tests/real_window_test.py \
  tools/testing/wine_run.sh "$build_dir/wine/x11" "$build_dir/frontends/win32/regler317.exe" \
  layout/images --save "$out/screenshot-windows.new.png"
mv "$out/screenshot-windows.new.png" "$out/screenshot-windows.png"
