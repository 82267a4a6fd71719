#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page (configured once, afterwards only what changed) and serves it on
# 127.0.0.1, printing its address; Ctrl+C stops it. Installs what building it needs first (once).
# usage: tools/serve_web.sh [PORT]   (default 8317; 0 takes a free port)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_user.sh
. tools/as_user.sh
tools/deps.sh web
# Configured here first, without the tests, whose browser deps.sh web does not install; test.sh
# configures them in.
[ -f build/web/build.ninja ] || cmake --preset web -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset web --target page | { grep -v '^ninja: no work to do' || true; }
exec /usr/bin/python3 frontends/web/serve.py build/web/frontends/web/site "${1:-8317}"
