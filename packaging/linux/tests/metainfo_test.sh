#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Validates the AppStream metainfo offline. Errors, warnings and infos fail (--strict); only the
# pedantic notes are let through.
set -euo pipefail
metainfo=$1

status=0
output=$(appstreamcli validate --strict --no-net --no-color "$metainfo" 2>&1) || status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ] || grep -qE '^[EWI]:' <<<"$output"; then
  echo "FAIL: appstreamcli validate found issues in $metainfo (exit $status)"
  exit 1
fi
