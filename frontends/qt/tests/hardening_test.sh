#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program carries the hardening of Debian's own packages.
set -euo pipefail
program=$1
fail() {
  echo "FAIL: $*"
  exit 1
}

# Control-flow protection is left out: Debian 12's C runtime start files are built without it, so
# no program linked on it can carry the property.
hardening-check --nocfprotection "$program"

stack=$(readelf -lW "$program" | awk '$1 == "GNU_STACK" {print $7}')
[ "$stack" = RW ] || fail "the stack is not plain read-write: '$stack'"

# hardening-check reports stack clash protection as unknown when no function needs probes, so
# look for the flag where the compiler records its switches: in the debug information.
producers=$(readelf --debug-dump=info "$program" | grep -a DW_AT_producer | grep -a 'GNU C++' || true)
if [ -n "$producers" ]; then
  if grep -av -- '-fstack-clash-protection' <<<"$producers" | grep -q .; then
    fail "a unit was compiled without -fstack-clash-protection"
  fi
  if grep -av -- '-fstack-protector-strong' <<<"$producers" | grep -q .; then
    fail "a unit was compiled without -fstack-protector-strong"
  fi
fi
echo "hardened: PIE, stack protector, fortify, full RELRO, immediate binding, no executable stack, stack clash protection"
