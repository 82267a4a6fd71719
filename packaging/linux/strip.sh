#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Strips a binary for the package as Debian's own packages are stripped: symbols not needed for
# relocation, and the compilers' .comment and .note sections; the build id stays. STRIP is the
# build's strip (CMAKE_STRIP: a cross build's reads its own architecture's files).
# usage: strip.sh STRIP FILE...
set -euo pipefail
strip=$1
shift
exec "$strip" --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
