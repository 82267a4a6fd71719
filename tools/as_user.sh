# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by run.sh and test.sh: they run as the user who owns the checkout, so that the build
# folder stays theirs; deps.sh asks sudo for apt-get alone.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  echo "regler317: please start $(basename "$0") as yourself, without sudo; it asks sudo" \
    "for installing packages alone, and a build made as root would be root's." >&2
  exit 1
fi
if [ -e build ] && ! [ -w build ]; then
  echo "regler317: the folder build/ belongs to another user (an earlier run with sudo?)." \
    "Remove it with: sudo rm -rf build" >&2
  exit 1
fi
