# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034 # MANIFEST and as_root serve the scripts that source this
# Sourced by tools/install.sh and tools/uninstall.sh.

# Where the install lists what it wrote, below the prefix.
MANIFEST=share/regler317/install_manifest.txt

# prefix_access FOLDER...: sets as_root to (sudo) when one of the folders the script writes into
# (or, while one does not exist, the nearest folder above it, where it will be made) is not
# writable for this user, else to (). Stops when root is needed and sudo is not installed.
prefix_access() {
  local path dir
  as_root=()
  for path; do
    dir=$path
    while [ ! -e "$dir" ]; do dir=$(dirname "$dir"); done
    [ ! -w "$dir" ] || continue
    if ! command -v sudo >/dev/null 2>&1; then
      echo "regler317: $dir is not writable for you, and sudo is not installed. Run" \
        "$(basename "$0") as root, or give it a prefix of your own, such as ~/.local" >&2
      exit 1
    fi
    as_root=(sudo)
    return 0
  done
}
