#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing need (once), builds everything and runs the whole suite
# headless: first in the normal (hardened) build, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also runs the fuzzers for a short fixed number of inputs and
# clang-tidy, then the Windows program, cross-built with mingw-w64, with its tests under Wine,
# then the web page, the calculators compiled to WebAssembly, with its tests in headless Chromium.
#
# Every suite runs even when tests of an earlier one fail; the end names the suites that failed
# and the exit status is then 1. A failed configure or build stops at once with its status.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
tools/deps.sh test
failed=()
for preset in test sanitize windows web; do
  echo "== $preset build =="
  status=0
  cmake --preset "$preset" >/dev/null || status=$?
  if ((status)); then
    echo "regler317: configuring the $preset build failed (exit status $status)" >&2
    exit "$status"
  fi
  cmake --build --preset "$preset" || status=$?
  if ((status)); then
    echo "regler317: the $preset build failed (exit status $status)" >&2
    exit "$status"
  fi
  ctest --preset "$preset" --output-on-failure || failed+=("$preset")
done
if ((${#failed[@]})); then
  echo "regler317: tests failed in: ${failed[*]} (see each suite's summary above)" >&2
  exit 1
fi
echo "regler317: all four suites passed"
