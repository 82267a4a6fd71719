#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The setup scripts as a plain user sees them: deps.sh with packages missing, once without sudo
# (it says what to run as root and changes nothing), once with sudo (it says what it installs
# and uses sudo for apt-get alone) and once as root (apt-get itself); run.sh started through
# sudo, with a build folder of another user, and with a build or a configure that fails (it
# stops with the build's status and message and starts no program of an earlier build) or
# succeeds (it starts the program).
#
# apt-get, sudo, dpkg-query, locale, cmake and id are stand-ins that record their calls or, for
# id, play root; the scripts run with a PATH of those stand-ins and the few real tools they
# need, as the user who runs the test, or as nobody when that is root (whom no folder refuses).
# usage: setup_scripts_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1 scratch=$2

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# An earlier run leaves a build folder of mode 555 behind.
[ ! -d "$scratch" ] || chmod -R u+w "$scratch"
rm -rf "$scratch"
mkdir -p "$scratch/bin" "$scratch/log"
chmod 755 "$scratch" "$scratch/bin"
chmod 777 "$scratch/log"
for tool in bash grep basename dirname env cat; do
  ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
stub() {
  printf '#!/bin/bash\n%s\n' "$2" >"$scratch/bin/$1"
  chmod 755 "$scratch/bin/$1"
}
# Nothing is installed unless INSTALLED names it; the German locale exists unless NO_LOCALE.
# shellcheck disable=SC2016 # the stand-ins expand their own arguments
stub dpkg-query 'for p in "${@:3}"; do [[ " $INSTALLED " == *" $p "* ]] && echo "$p amd64 installed"; done; exit 0'
stub dpkg 'echo amd64'
# shellcheck disable=SC2016
stub locale '[ -n "${NO_LOCALE:-}" ] || echo de_DE.utf8'
stub apt-get "echo \"apt-get \$*\" >>$scratch/log/calls"
stub locale-gen "echo locale-gen >>$scratch/log/calls"
stub sed "echo \"sed \$*\" >>$scratch/log/calls"
# id -u says 0 when FAKE_ROOT is set: what the scripts see as root.
# shellcheck disable=SC2016
stub id '[ "$1 ${FAKE_ROOT:-}" != "-u 1" ] || { echo 0; exit 0; }; exec '"$(command -v id)"' "$@"'
# cmake: configuring fails with CONFIGURE_STATUS, building with BUILD_STATUS, with a compiler's
# message; otherwise ninja has nothing to do.
# shellcheck disable=SC2016
stub cmake 'echo "cmake $*" >>'"$scratch"'/log/calls
case $1 in
  --preset) exit "${CONFIGURE_STATUS:-0}" ;;
  --build)
    if [ "${BUILD_STATUS:-0}" -ne 0 ]; then
      echo "frm317.cpp:1:1: error: the build broke"
      echo "ninja: build stopped: subcommand failed."
      exit "$BUILD_STATUS"
    fi
    echo "ninja: no work to do." ;;
esac'
with_sudo() { stub sudo "echo \"sudo \$1\" >>$scratch/log/calls; exec \"\$@\""; }
without_sudo() { rm -f "$scratch/bin/sudo"; }

# run_in DIR [VAR=VALUE...] -- SCRIPT [ARGS...]: runs the script in DIR as the test's user with
# the stand-ins; sets out, status and calls.
run_in() {
  local dir=$1 vars=()
  shift
  while [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  shift
  rm -f "$scratch/log/calls"
  status=0
  out=$(cd "$dir" && "${as_user[@]}" env -i PATH="$scratch/bin" HOME=/nonexistent \
    "${vars[@]}" bash "$@" 2>&1) || status=$?
  calls=$(cat "$scratch/log/calls" 2>/dev/null || true)
}
deps() { run_in "$source_dir" "$@" -- tools/deps.sh "$mode"; }

run_list=$(bash "$source_dir/tools/deps.sh" --list run)
[ -n "$run_list" ] || fail "deps.sh --list run names no packages"

mode="run"
without_sudo
deps
[ "$status" -eq 1 ] || fail "without sudo: exit $status, expected 1"
grep -qF "  apt-get update && apt-get install --no-install-recommends $run_list" <<<"$out" ||
  fail "without sudo: no apt-get line to run as root: $out"
grep -q "sudo is not installed" <<<"$out" || fail "without sudo: does not say why: $out"
[ -z "$calls" ] || fail "without sudo it still ran: $calls"

with_sudo
deps
[ "$status" -eq 0 ] || fail "with sudo: exit $status: $out"
grep -q "installing .* Debian packages for building and running regler317; this happens once" \
  <<<"$out" || fail "with sudo: does not say what it installs: $out"
expected_calls="sudo apt-get
apt-get -q update
sudo apt-get
apt-get -q install -y --no-install-recommends $run_list"
[ "$calls" = "$expected_calls" ] || fail "with sudo, the calls were:
$calls"

# Root runs apt-get itself, sudo or not.
deps FAKE_ROOT=1
[ "$status" -eq 0 ] || fail "as root: exit $status: $out"
[ "$calls" = "$(grep -v '^sudo' <<<"$expected_calls")" ] || fail "as root, the calls were:
$calls"

deps INSTALLED="$run_list"
if [ "$status" -ne 0 ] || [ -n "$out" ] || [ -n "$calls" ]; then
  fail "with everything installed: exit $status, said '$out', ran '$calls'"
fi

mode="test"
without_sudo
deps INSTALLED="$run_list" NO_LOCALE=1
[ "$status" -eq 1 ] || fail "test setup without sudo: exit $status, expected 1"
grep -q "locale-gen" <<<"$out" || fail "test setup without sudo: no locale line: $out"
grep -qF "apt-get install --no-install-recommends libgtest-dev" <<<"$out" ||
  fail "test setup without sudo: no line for the test packages: $out"

# checkout NAME BUILD_MODE: a checkout with run.sh and its tools, its build/ of that mode, and a
# program of an earlier build that notes when it starts.
checkout() {
  local dir=$scratch/$1
  mkdir -p "$dir/tools" "$dir/build/release/frontends/qt"
  cp "$source_dir/run.sh" "$dir/"
  cp "$source_dir/tools/as_user.sh" "$source_dir/tools/deps.sh" "$dir/tools/"
  touch "$dir/build/release/build.ninja"
  printf '#!/bin/bash\necho started >>%s/log/started\n' "$scratch" \
    >"$dir/build/release/frontends/qt/regler317"
  chmod -R a+rwX "$dir"
  chmod a+x "$dir/build/release/frontends/qt/regler317"
  chmod "$2" "$dir/build"
}
started() { [ -e "$scratch/log/started" ]; }
runsh() {
  rm -f "$scratch/log/started"
  run_in "$scratch/$1" INSTALLED="$run_list" "${@:2}" -- run.sh
}

# run.sh refuses to build as root for a sudo user, and names a build folder it cannot write.
checkout foreign 555
runsh foreign SUDO_USER=somebody FAKE_ROOT=1
if [ "$status" -ne 1 ] || ! grep -q "as yourself, without sudo" <<<"$out"; then
  fail "run.sh under sudo: exit $status: $out"
fi
runsh foreign
if [ "$status" -ne 1 ] || ! grep -q "build/ belongs to another user" <<<"$out"; then
  fail "run.sh with another user's build folder: exit $status: $out"
fi
started && fail "run.sh started a program with a build folder it cannot write"

# A failed build: the build's status and message, and no program of the earlier build.
checkout stale 777
runsh stale BUILD_STATUS=3
if [ "$status" -ne 3 ] || ! grep -q "error: the build broke" <<<"$out" ||
  ! grep -q "the build failed (exit status 3); nothing started" <<<"$out"; then
  fail "run.sh with a failing build: exit $status: $out"
fi
started && fail "run.sh started the program of an earlier build after the build failed"

# A failed configure, the first time: its status, and nothing built or started.
rm "$scratch/stale/build/release/build.ninja"
runsh stale CONFIGURE_STATUS=4
if [ "$status" -ne 4 ] || ! grep -q "configuring the build failed (exit status 4)" <<<"$out"; then
  fail "run.sh with a failing configure: exit $status: $out"
fi
grep -q "cmake --build" <<<"$calls" && fail "run.sh built after the configure failed: $calls"
started && fail "run.sh started a program after the configure failed"

# A good build starts the program, without ninja's "no work to do".
runsh stale
if [ "$status" -ne 0 ] || ! started || grep -q "no work to do" <<<"$out"; then
  fail "run.sh with a good build: exit $status, started: $(started && echo yes || echo no): $out"
fi

if [ "$failed" -eq 0 ]; then
  echo "deps.sh and run.sh: messages, calls and exit statuses as expected"
fi
exit "$failed"
