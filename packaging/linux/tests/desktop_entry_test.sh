#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Validates the desktop entry. desktop-file-validate exits 0 on warnings and hints, so any
# output at all counts as a failure.
set -euo pipefail
desktop_file=$1

status=0
output=$(desktop-file-validate "$desktop_file" 2>&1) || status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
  printf 'FAIL: desktop-file-validate %s (exit %s):\n%s\n' "$desktop_file" "$status" "$output"
  exit 1
fi
echo "$desktop_file: valid"
