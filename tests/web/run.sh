#!/usr/bin/env bash
# The browser test as CTest runs it: builds the web version into BUILD_DIR, then
# plays it in headless Chromium, with a keyboard, in each look, in two tabs, with sound cues, as a
# phone, by a game controller and by one switch (pad_test.js), and as a player with a screen reader or
# low vision would (access_test.js). Usage: run.sh BUILD_DIR
# Outside CI it exits 77 (skipped) with a message when emscripten, Chromium,
# Node.js or the npm packages are missing; in CI (CI=true) a missing piece fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?usage: run.sh BUILD_DIR}

missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
[ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
{ [ -d "$here/node_modules/playwright-core" ] && [ -d "$here/node_modules/axe-core" ]; } ||
  missing+=("npm packages of tests/web")
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "web test: not installed: ${missing[*]} (scripts/install-deps installs them)" >&2
    exit 1
  fi
  echo "web test skipped: not installed: ${missing[*]} (scripts/install-deps test installs them)"
  exit 77
fi

bash "$root/scripts/build-web.sh" "$out"
# The split's reading of the calls, checked on the game's own code too.
POKER_WASM="$out/web-code/poker.wasm" python3 "$here/split_test.py"
node "$here/browser_test.js" "$out/site"
node "$here/looks_test.js" "$out/site"
node "$here/banner_test.js" "$out/site"
node "$here/tabs_test.js" "$out/site"
node "$here/access_test.js" "$out/site"
node "$here/shell_test.js" "$out/site"
node "$here/sound_test.js" "$out/site"
node "$here/trainer_test.js" "$out/site"
node "$here/first_key_test.js" "$out/site"
node "$here/pad_test.js" "$out/site"
exec node "$here/touch_test.js" "$out/site"
