#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/window/regler317
