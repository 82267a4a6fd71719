#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Strips a binary for the package as Debian's own packages are stripped: symbols not needed for
# relocation, and the compilers' .comment and .note sections; the build id stays.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
