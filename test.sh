#!/usr/bin/env bash
# Installs what is missing, builds everything the tests need and runs the whole suite headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test --output-on-failure
