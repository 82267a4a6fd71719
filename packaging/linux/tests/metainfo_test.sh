#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Validates the AppStream metainfo offline. Errors, warnings and infos fail (--strict); only the
# pedantic notes are let through, and the missing homepage: the project has no public address
# yet, and AppStream 1.0 warns of it (older validators know no such check).
set -euo pipefail
metainfo=$1

status=0
output=$(appstreamcli validate --strict --no-net --no-color "$metainfo" 2>&1) || status=$?
printf '%s\n' "$output"
issues=$(grep -E '^[EWI]:' <<<"$output" | grep -vE '^W: [^ ]+ url-homepage-missing$' || true)
if [ -n "$issues" ] || { [ "$status" -ne 0 ] && ! grep -q url-homepage-missing <<<"$output"; }; then
  echo "FAIL: appstreamcli validate found issues in $metainfo (exit $status)"
  exit 1
fi
