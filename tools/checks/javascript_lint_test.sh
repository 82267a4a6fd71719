#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ESLint over the web page's own scripts (frontends/web/page/*.js) with the rules of
# tools/node/eslint.config.mjs, as tools/deps.sh test installs it into build/node.
# usage: javascript_lint_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
eslint=build/node/node_modules/.bin/eslint
if [ ! -x "$eslint" ]; then
  echo "FAIL: ESLint is not installed in build/node: run tools/deps.sh test"
  exit 1
fi
exec "$eslint" --config tools/node/eslint.config.mjs --max-warnings 0 frontends/web/page/*.js
