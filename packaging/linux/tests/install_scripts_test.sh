#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/install.sh and tools/uninstall.sh as a user runs them, with the program of this build:
#  - into a new prefix two folders deep: the installed files pass the checker (and hold no
#    package-only file), and the uninstall removes them and both folders it made;
#  - into a prefix that already holds an empty folder and another program's file: the manifest
#    lists every file written and exactly the folders made; a second install replaces the first;
#    the uninstall leaves what was there before, the empty folder included, and a second
#    uninstall says there is nothing to remove;
#  - for a plain user, into a folder that is not theirs: through sudo (a stand-in that records
#    its calls and lends write access) for the copying and removing alone, and without sudo a
#    stop with a message before anything is done.
# Into the user's own prefixes it never asks sudo (there the stand-in fails).
# usage: install_scripts_test.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR CHECKER CHECKER_ARGS...
set -euo pipefail
source_dir=$1 build_dir=$2 scratch=$3 checker=$4
shift 4

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

rm -rf "$scratch"
mkdir -p "$scratch/bin"
calls=$scratch/sudo-calls
printf '#!/bin/bash\necho "sudo $*" >>%q\nexit 1\n' "$calls" >"$scratch/bin/sudo"
chmod +x "$scratch/bin/sudo"
export PATH="$scratch/bin:$PATH"

# run SCRIPT ARGS...: runs tools/SCRIPT; sets out and status.
run() {
  local script=$1
  shift
  status=0
  out=$("$source_dir/tools/$script" "$@" 2>&1) || status=$?
}
listing() { (cd "$1" && find . | LC_ALL=C sort); }
manifest_of() { cat "$1/share/regler317/install_manifest.txt"; }

# A new prefix, two folders deep.
fresh=$scratch/new/prefix
run install.sh --build-dir "$build_dir" "$fresh"
if [ "$status" -ne 0 ]; then
  fail "install into $fresh: exit $status: $out"
else
  # The checker wants every file to belong to the program; the manifest is the scripts' own.
  cp -a "$fresh" "$scratch/checked"
  rm "$scratch/checked/share/regler317/install_manifest.txt"
  rmdir "$scratch/checked/share/regler317"
  /usr/bin/python3 "$checker" "$scratch/checked" "$@" || fail "the installed files (above)"
  grep -qx "d $scratch/new" <(manifest_of "$fresh") ||
    fail "the manifest lacks the prefix's new parent folder: $(manifest_of "$fresh")"
  [ ! -e "$build_dir/install-stage" ] || fail "the staging folder stays in the build"
  run uninstall.sh "$fresh"
  [ "$status" -eq 0 ] || fail "uninstall from $fresh: exit $status: $out"
  [ ! -e "$scratch/new" ] || fail "after the uninstall there remains: $(listing "$scratch/new")"
fi

# A prefix that holds something already.
home=$scratch/home
mkdir -p "$home/share/man" "$home/share/applications"
echo other >"$home/share/applications/other.desktop"
before=$(listing "$home")
run install.sh --build-dir "$build_dir" "$home"
if [ "$status" -ne 0 ]; then
  fail "install into $home: exit $status: $out"
else
  grep -q "installing [0-9]* files into $home$" <<<"$out" || fail "does not say what: $out"
  after=$(listing "$home")
  new=$(LC_ALL=C comm -13 <(echo "$before") <(echo "$after") | sed "s|^\.|$home|")
  new_files=$(while read -r path; do [ -d "$path" ] || echo "f $path"; done <<<"$new")
  new_dirs=$(while read -r path; do [ ! -d "$path" ] || echo "d $path"; done <<<"$new")
  first=$(manifest_of "$home")
  listed=$(grep -v '^#' <<<"$first" | LC_ALL=C sort)
  expected=$(printf '%s\n%s\n' "$new_files" "$new_dirs" | LC_ALL=C sort)
  [ "$listed" = "$expected" ] || fail "the manifest lists:
$listed
but the install wrote:
$expected"

  run install.sh --build-dir "$build_dir" "$home"
  [ "$status" -eq 0 ] || fail "second install: exit $status: $out"
  grep -q "removing the earlier install" <<<"$out" || fail "second install: $out"
  [ "$(manifest_of "$home")" = "$first" ] || fail "the second install lists other things:
$(manifest_of "$home")"
  [ "$(listing "$home")" = "$after" ] || fail "the second install wrote other files"

  run uninstall.sh "$home"
  [ "$status" -eq 0 ] || fail "uninstall from $home: exit $status: $out"
  [ "$(listing "$home")" = "$before" ] || fail "after the uninstall $home holds:
$(listing "$home")
expected what was there before:
$before"
  run uninstall.sh "$home"
  if [ "$status" -ne 1 ] || ! grep -q "nothing to remove" <<<"$out"; then
    fail "second uninstall: exit $status: $out"
  fi
fi
[ ! -s "$calls" ] || fail "sudo was asked for the user's own prefix: $(cat "$calls")"

if [ "$(id -u)" -eq 0 ]; then
  echo "as root no folder is closed to the scripts: the sudo cases need a plain user's run"
else
  locked=$scratch/locked
  mkdir "$locked"
  chmod 555 "$locked"
  # sudo's stand-in: lends write access to the locked folder for the one command.
  cat >"$scratch/bin/sudo" <<STUB
#!/bin/bash
echo "sudo \$1" >>$(printf %q "$calls")
chmod u+w $(printf %q "$locked")
status=0
"\$@" || status=\$?
chmod u-w $(printf %q "$locked")
exit \$status
STUB
  run install.sh --build-dir "$build_dir" "$locked/prefix"
  [ "$status" -eq 0 ] || fail "install into a locked folder: exit $status: $out"
  grep -q "(through sudo)" <<<"$out" || fail "does not say it uses sudo: $out"
  run uninstall.sh "$locked/prefix"
  [ "$status" -eq 0 ] || fail "uninstall from a locked folder: exit $status: $out"
  [ -z "$(ls -A "$locked")" ] || fail "the locked folder holds: $(listing "$locked")"
  asked=$(sort -u "$calls")
  [ "$asked" = "sudo install
sudo mkdir
sudo rm
sudo rmdir" ] || fail "sudo was asked for: $asked"

  # Without sudo: a message, and nothing done.
  mkdir "$scratch/nosudo"
  for tool in bash realpath dirname basename id; do
    ln -s "$(command -v "$tool")" "$scratch/nosudo/$tool"
  done
  status=0
  out=$(PATH=$scratch/nosudo bash "$source_dir/tools/install.sh" --build-dir "$build_dir" \
    "$locked/prefix" 2>&1) || status=$?
  if [ "$status" -ne 1 ] || ! grep -q "not writable for you, and sudo is not installed" <<<"$out"; then
    fail "without sudo: exit $status: $out"
  fi
  [ -z "$(ls -A "$locked")" ] || fail "without sudo it wrote: $(listing "$locked")"
  chmod 755 "$locked"
fi

if [ "$failed" -eq 0 ]; then
  echo "install.sh and uninstall.sh: files, manifest, folders and sudo as expected"
fi
exit "$failed"
