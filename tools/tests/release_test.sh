#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release command on a fresh clone of the last commit, twice: the files it writes carry the
# version and the architecture in their names, SHA256SUMS matches them, the zip holds the program
# and its licence, the one-file page is a page that loads nothing, and the second run gives the
# same files byte for byte.
# usage: release_test.sh SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail
source_dir=$1 scratch=$2 version=$3

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

rm -rf "$scratch"
mkdir -p "$scratch"
git clone --quiet --no-local "$source_dir" "$scratch/clone"
for run in 1 2; do
  if ! "$scratch/clone/tools/release.sh" "$scratch/dist$run" >"$scratch/release$run.log" 2>&1; then
    cat "$scratch/release$run.log"
    echo "FAIL: the release command failed"
    exit 1
  fi
done

dist=$scratch/dist1
arch=$(dpkg --print-architecture)
# In the C locale's order: ls sorts by the locale's collation. The arm64 package where dpkg
# takes arm64 packages (tools/release.sh).
expected="SHA256SUMS
regler317-$version-web.zip
regler317-$version-win64-portable.zip
regler317-$version-win64-setup.exe
regler317-$version.html
regler317_${version}_$arch.deb"
debs=("regler317_${version}_$arch.deb")
if dpkg --print-foreign-architectures | grep -qx arm64; then
  expected+="
regler317_${version}_arm64.deb"
  debs+=("regler317_${version}_arm64.deb")
fi
expected=$(LC_ALL=C sort <<<"$expected")
files=$(cd "$dist" && LC_ALL=C ls)
[ "$files" = "$expected" ] || fail "dist holds:
$files
expected:
$expected"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
files_summed=$(($(wc -l <<<"$expected") - 1))
[ "$(wc -l <"$dist/SHA256SUMS")" -eq "$files_summed" ] ||
  fail "SHA256SUMS does not name $files_summed files"

for deb in "${debs[@]}"; do
  [ "$(dpkg-deb --field "$dist/$deb" Version)" = "$version" ] ||
    fail "$deb: the version is not $version"
  deb_arch=${deb##*_}
  [ "$(dpkg-deb --field "$dist/$deb" Architecture)" = "${deb_arch%.deb}" ] ||
    fail "$deb: the architecture is not ${deb_arch%.deb}"
done
zip_files=$(unzip -Z1 "$dist/regler317-$version-win64-portable.zip" | LC_ALL=C sort)
[ "$zip_files" = "regler317-$version-win64-portable/LICENSE.txt
regler317-$version-win64-portable/regler317.exe" ] || fail "the zip holds: $zip_files"
web_files=$(unzip -Z1 "$dist/regler317-$version-web.zip")
for file in index.html regler317.wasm offline.js LICENSE.txt fonts/LICENCE.txt; do
  grep -qx "regler317-$version-web/$file" <<<"$web_files" || fail "the web zip lacks $file"
done
onefile=$dist/regler317-$version.html
grep -q 'data-file="regler317.wasm"' "$onefile" || fail "the one-file page holds no module"
! grep -Eq '(src|href)="[^d"]' "$onefile" || fail "the one-file page names other files"
head -c 2 "$dist/regler317-$version-win64-setup.exe" | grep -q MZ || fail "the installer is no program"

for file in $expected; do
  cmp -s "$dist/$file" "$scratch/dist2/$file" || fail "$file differs between two runs"
done
if [ "$failed" -eq 0 ]; then
  echo "release: $(tr '\n' ' ' <<<"$expected")- checksums match, the same files from two runs"
fi
exit "$failed"
