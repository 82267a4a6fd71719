#!/usr/bin/env bash
# Installs what building and running need (once), builds the program (release) when something
# changed, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
tools/deps.sh run
# CMake configures once; afterwards the build itself notices changed CMake files.
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset release --target regler317 | grep -v '^ninja: no work to do' || true
exec build/release/frontends/qt/regler317
