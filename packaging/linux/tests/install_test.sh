#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch DESTDIR with prefix /usr and checks what lands there.
# usage: install_test.sh BUILD_DIR SCRATCH_DIR CHECKER CHECKER_ARGS...
set -euo pipefail
build_dir=$1 scratch=$2 checker=$3
shift 3

rm -rf "$scratch"
mkdir -p "$scratch"
if ! DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr \
  >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# Nothing may land outside the prefix.
outside=$(find "$scratch/root" -mindepth 1 -maxdepth 1 ! -name usr)
if [ -n "$outside" ]; then
  printf 'FAIL: installed outside /usr:\n%s\n' "$outside"
  exit 1
fi
/usr/bin/python3 "$checker" "$scratch/root/usr" "$@"
