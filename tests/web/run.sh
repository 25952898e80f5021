#!/usr/bin/env bash
# The browser test as CTest runs it: builds the web version into BUILD_DIR, then
# plays it in headless Chromium, with a keyboard and as a phone. Usage: run.sh BUILD_DIR
# Exits 77 (skipped) only when emscripten, Chromium or Node.js is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?usage: run.sh BUILD_DIR}

missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
[ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web test skipped: not installed: ${missing[*]} (scripts/install-deps installs them)"
  exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "web test: playwright-core is missing: run 'npm ci' in tests/web (scripts/install-deps does)" >&2
  exit 1
fi

bash "$root/scripts/build-web.sh" "$out"
node "$here/browser_test.js" "$out/site"
exec node "$here/touch_test.js" "$out/site"
