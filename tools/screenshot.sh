#!/usr/bin/env bash
# Rebuilds the release program and saves screenshots of its window, framed by openbox under Xvfb,
# for the README: docs/screenshot.png at 96 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
/usr/bin/python3 window/tests/real_window_test.py build/release/window/regler317 --save docs/screenshot.png
