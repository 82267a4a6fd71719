#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need (once), builds the program (release) when something
# changed, and starts it. When the build fails it stops with the build's status and starts
# nothing, not even a program of an earlier build.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
tools/deps.sh run
# CMake configures once; afterwards the build itself notices changed CMake files.
if [ ! -f build/release/build.ninja ]; then
  echo "regler317: configuring the release build (once)"
  status=0
  cmake --preset release >/dev/null || status=$?
  if ((status)); then
    echo "regler317: configuring the build failed (exit status $status); nothing started" >&2
    exit "$status"
  fi
fi
# Ninja's progress goes through, its "no work to do" does not.
status=0
cmake --build --preset release --target regler317 | { grep -v '^ninja: no work to do' || true; } ||
  status=$?
if ((status)); then
  echo "regler317: the build failed (exit status $status); nothing started" >&2
  exit "$status"
fi
exec build/release/frontends/qt/regler317
