#!/usr/bin/env bash
# Rebuilds the release program and saves screenshots of its window, framed by openbox under Xvfb,
# for the README: docs/screenshot.png at 96 dpi and docs/screenshot@2x.png at scale factor 2.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
check=frontends/qt/tests/real_window_test.py
# The test imports the X helpers of tools/testing.
export PYTHONPATH=tools/testing
/usr/bin/python3 "$check" build/release/frontends/qt/regler317 --save docs/screenshot.png
/usr/bin/python3 "$check" build/release/frontends/qt/regler317 --scale 2 --save docs/screenshot@2x.png
