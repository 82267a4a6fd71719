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
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
build_dir=
if [ "${1:-}" = --build-dir ]; then
  build_dir=${2:?usage: $0 [--build-dir DIR] [OUTPUT_DIR]}
  shift 2
fi
out=$(realpath -m "${1:-docs}")
if [ -z "$build_dir" ]; then
  build_dir=build/release
  # Xvfb, openbox and Debian's python3 with X and image modules are test tools.
  tools/deps.sh test
  if [ ! -f build/release/build.ninja ]; then
    echo "regler317: configuring the release build (once)"
    cmake --preset release >/dev/null
  fi
fi
echo "regler317: building the program"
cmake --build "$build_dir" --target regler317 | { grep -v '^ninja: no work to do' || true; }
mkdir -p "$out"
check=frontends/qt/tests/real_window_test.py
# The test imports the X helpers of tools/testing.
export PYTHONPATH=tools/testing
for scale in 1 2; do
  name=screenshot.png
  [ "$scale" = 1 ] || name=screenshot@${scale}x.png
  echo "regler317: $out/$name"
  /usr/bin/python3 "$check" "$build_dir/frontends/qt/regler317" --scale "$scale" \
    --save "$out/${name%.png}.new.png"
  mv "$out/${name%.png}.new.png" "$out/$name"
done
