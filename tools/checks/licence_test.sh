#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the checkout names its licence in its first lines (after a #! line):
# C++, resource scripts and JavaScript with //, Python, shell and CMake with #.
# usage: licence_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
missing=0
count=0
while IFS= read -r file; do
  count=$((count + 1))
  case $file in
    *.cpp | *.h | *.h.in | *.rc | *.rc.in | *.js | *.mjs) line='// SPDX-License-Identifier: MIT' ;;
    *) line='# SPDX-License-Identifier: MIT' ;;
  esac
  if ! head -n 2 -- "$file" | grep -qxF -- "$line"; then
    echo "FAIL: $file does not start with \"$line\""
    missing=$((missing + 1))
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.h.in' '*.rc' '*.rc.in' '*.js' '*.mjs' '*.py' '*.sh' \
  '*.cmake' '*.cmake.in' '*CMakeLists.txt' .ci/run)
if [ "$count" -eq 0 ]; then
  echo "FAIL: no source files found (is $1 a git checkout?)"
  exit 1
fi
echo "$count source files, $missing without their licence line"
[ "$missing" -eq 0 ]
