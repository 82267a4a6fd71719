#!/usr/bin/env bash
# The setup scripts as a plain user sees them: deps.sh with packages missing, once without sudo
# (it says what to run as root and changes nothing) and once with sudo (it says what it installs
# and uses sudo for apt-get alone); run.sh started through sudo, and a build folder of another
# user. apt-get, sudo, dpkg-query and locale are stand-ins that record their calls; the scripts
# run as the user nobody with a PATH of those stand-ins and the few real tools they need.
# usage: setup_scripts_test.sh SOURCE_DIR SCRATCH_DIR  (as root)
set -euo pipefail
source_dir=$1 scratch=$2

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
[ "$(id -u)" -eq 0 ] || {
  echo "FAIL: needs root, to run the scripts as another user"
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/bin" "$scratch/log"
chmod 755 "$scratch" "$scratch/bin"
chmod 777 "$scratch/log"
for tool in bash grep id basename dirname env cat; do
  ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
stub() {
  printf '#!/bin/bash\n%s\n' "$2" >"$scratch/bin/$1"
  chmod 755 "$scratch/bin/$1"
}
# Nothing is installed unless INSTALLED names it; the German locale exists unless NO_LOCALE.
# shellcheck disable=SC2016 # the stand-ins expand their own arguments
stub dpkg-query 'for p in "${@:3}"; do [[ " $INSTALLED " == *" $p "* ]] && echo "$p installed"; done; exit 0'
# shellcheck disable=SC2016
stub locale '[ -n "${NO_LOCALE:-}" ] || echo de_DE.utf8'
stub apt-get "echo \"apt-get \$*\" >>$scratch/log/calls"
stub locale-gen "echo locale-gen >>$scratch/log/calls"
stub sed "echo \"sed \$*\" >>$scratch/log/calls"
with_sudo() { stub sudo "echo \"sudo \$1\" >>$scratch/log/calls; exec \"\$@\""; }
without_sudo() { rm -f "$scratch/bin/sudo"; }

# Runs tools/deps.sh as nobody; sets out, status and calls.
deps() {
  rm -f "$scratch/log/calls"
  status=0
  out=$(cd "$source_dir" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$scratch/bin" HOME=/nonexistent "$@" bash tools/deps.sh "$mode" 2>&1) || status=$?
  calls=$(cat "$scratch/log/calls" 2>/dev/null || true)
}

run_list=$(sed -n '/^run_packages=(/,/^)/p' "$source_dir/tools/deps.sh" | grep -v '^ *#' |
  grep -v '[()]' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ -n "$run_list" ] || fail "cannot read run_packages from deps.sh"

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
apt-get update -qq
sudo apt-get
apt-get install -y -qq --no-install-recommends $run_list"
[ "$calls" = "$expected_calls" ] || fail "with sudo, the calls were:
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

# run.sh refuses to build as root for a sudo user, and names a build folder it cannot write.
status=0
out=$(cd "$source_dir" && env SUDO_USER=somebody bash run.sh 2>&1) || status=$?
if [ "$status" -ne 1 ] || ! grep -q "as yourself, without sudo" <<<"$out"; then
  fail "run.sh under sudo: exit $status: $out"
fi
mkdir -p "$scratch/checkout/tools" "$scratch/checkout/build"
cp "$source_dir/run.sh" "$scratch/checkout/"
cp "$source_dir/tools/as_user.sh" "$scratch/checkout/tools/"
chmod -R a+rX "$scratch/checkout"
status=0
out=$(cd "$scratch/checkout" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env -i PATH="$scratch/bin" bash run.sh 2>&1) || status=$?
if [ "$status" -ne 1 ] || ! grep -q "build/ belongs to another user" <<<"$out"; then
  fail "run.sh with root's build folder: exit $status: $out"
fi

if [ "$failed" -eq 0 ]; then
  echo "deps.sh and run.sh: messages and calls as expected"
fi
exit "$failed"
