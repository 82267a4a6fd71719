#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program carries the hardening of Debian's own packages.
# usage: hardening_test.sh PROGRAM COMPILER
set -euo pipefail
program=$1 compiler=$2
fail() {
  echo "FAIL: $*"
  exit 1
}

# The program's control-flow property (x86-64: IBT and SHSTK; AArch64: BTI and PAC) is the
# intersection of every object linked into it, so it can only be there when the C runtime's start
# files carry it too; where they do not (Debian 12 and 13 on x86-64), hardening-check is told not
# to look for it, and the compiler flags are checked below instead. hardening-check's
# branch-protection check is AArch64's; older versions of it have none.
skip=()
machine=$(readelf -hW "$program" | awk -F: '$1 ~ /Machine/ {gsub(/^ +/, "", $2); print $2}')
start_notes=$(readelf -nW "$("$compiler" -print-file-name=crt1.o)" 2>/dev/null || true)
case $machine in
  AArch64) property='AArch64 feature: BTI, PAC' flag=-mbranch-protection=standard ;;
  *) property='x86 feature: IBT, SHSTK' flag=-fcf-protection ;;
esac
options=$(hardening-check --help 2>&1 || true)
carried=false
! grep -qF "$property" <<<"$start_notes" || carried=true
case $machine in
  AArch64)
    # --nocfprotection is x86's check (IBT and SHSTK), which hardening-check makes on every
    # architecture.
    skip+=(--nocfprotection)
    if ! $carried && grep -q -- --nobranchprotection <<<"$options"; then
      skip+=(--nobranchprotection)
    fi
    ;;
  *)
    $carried || skip+=(--nocfprotection)
    ! grep -q -- --nobranchprotection <<<"$options" || skip+=(--nobranchprotection)
    ;;
esac
hardening-check "${skip[@]}" "$program"

stack=$(readelf -lW "$program" | awk '$1 == "GNU_STACK" {print $7}')
[ "$stack" = RW ] || fail "the stack is not plain read-write: '$stack'"

# hardening-check reports stack clash protection as unknown when no function needs probes (and
# always on AArch64: it knows x86's probe sequence only), so look for the flags where the
# compiler records its switches: in the debug information.
producers=$(readelf --debug-dump=info "$program" | grep -a DW_AT_producer | grep -a 'GNU C++' || true)
[ -n "$producers" ] || fail "no debug information to read the compiler's switches from"
for switch in -fstack-clash-protection -fstack-protector-strong "$flag"; do
  if grep -av -- "$switch" <<<"$producers" | grep -q .; then
    fail "a unit was compiled without $switch"
  fi
done
echo "hardened: PIE, stack protector, fortify, full RELRO, immediate binding, no executable stack," \
  "stack clash protection, $flag"
