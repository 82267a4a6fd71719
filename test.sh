#!/usr/bin/env bash
# Installs what building and testing need (once), builds everything and runs the whole suite
# headless: first in the normal (hardened) build, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also runs the fuzzers for a short fixed number of inputs and
# clang-tidy, then the Windows program, cross-built with mingw-w64, with its tests under Wine,
# then the web page, the calculators compiled to WebAssembly, with its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
tools/deps.sh test
for preset in test sanitize windows web; do
  echo "== $preset build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" --output-on-failure
done
