# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the screenshot scripts, with the build's preset, what it builds and the script's
# arguments: takes [--build-dir DIR] [OUTPUT_DIR], sets build_dir (the preset's folder, which it
# configures once after installing the test tools, unless --build-dir names another configured
# build) and out (default: docs), and builds the program there.
# usage: . tools/screenshot_build.sh PRESET WHAT "$@"
preset=$1 what=$2
shift 2
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
build_dir=
if [ "${1:-}" = --build-dir ]; then
  build_dir=${2:?usage: $0 [--build-dir DIR] [OUTPUT_DIR]}
  shift 2
fi
out=$(realpath -m "${1:-docs}")
if [ -z "$build_dir" ]; then
  build_dir=build/$preset
  # Xvfb, openbox, Wine and Debian's python3 with X and image modules are test tools.
  tools/deps.sh test
  if [ ! -f "$build_dir/build.ninja" ]; then
    echo "regler317: configuring the $preset build (once)"
    cmake --preset "$preset" >/dev/null
  fi
fi
echo "regler317: building $what"
cmake --build "$build_dir" --target regler317 | { grep -v '^ninja: no work to do' || true; }
mkdir -p "$out"
# The real-window tests import the X helpers of tools/testing.
export PYTHONPATH=tools/testing
