#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in a prefix of its own, made on first use: the emulator of
# the Windows build's tests and the launcher of its real-window tests and benchmarks.
#
#   wine_run.sh [--headless] PREFIX PROGRAM [ARGUMENTS...]
#
# --headless: Wine's null display driver, so windows exist, take focus and keep their texts
# without an X server (the widget tests); the prefix then serves headless runs only. Without it,
# Wine draws on $DISPLAY.
#
# A persistent wineserver and Wine's system services (started by wineboot) are started first with
# their output on /dev/null: started by the program's own Wine, they would inherit the caller's
# output and keep ctest waiting until they end. They end by themselves half a minute after the
# last program.
set -euo pipefail
headless=false
if [ "${1:-}" = --headless ]; then
  headless=true
  shift
fi
if (($# < 2)); then
  echo "usage: $0 [--headless] PREFIX PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No prompt for Wine's .NET and HTML engines, which no program here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"

# One process makes the prefix; tests started in parallel wait for it.
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  if $headless; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  fi
  wineserver -w
fi
if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
  wineboot </dev/null >/dev/null 2>&1 9>&-
fi
flock -u 9
exec 9>&-

exec wine "$@"
