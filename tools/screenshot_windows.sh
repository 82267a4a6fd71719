#!/usr/bin/env bash
# Builds the Windows program (windows preset) and saves a screenshot of its window under Wine,
# framed by openbox under Xvfb, for the README: docs/screenshot-windows.png at 96 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
[ -f build/windows/build.ninja ] || cmake --preset windows >/dev/null
cmake --build --preset windows --target regler317 >/dev/null
# The test imports the X helpers of tools/testing.
PYTHONPATH=tools/testing /usr/bin/python3 frontends/win32/tests/real_window_test.py \
  tools/testing/wine_run.sh build/windows/wine/x11 build/windows/frontends/win32/regler317.exe \
  layout/images --save docs/screenshot-windows.png
