#!/usr/bin/env bash
# Installs what is missing, builds everything the tests need and runs the whole suite headless:
# first in the normal (hardened) build, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also runs the fuzzers for a short fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
for preset in test sanitize; do
    echo "== $preset build =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" --output-on-failure
done
