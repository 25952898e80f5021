#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into a folder of static
# files. Usage: build-web.sh [BUILD_DIR]   (default build-web; the page lands in BUILD_DIR/site)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}

if ! command -v emcmake >/dev/null; then
  echo "build-web: emcmake not found: install Debian's emscripten package" >&2
  exit 1
fi
node=$(command -v node || command -v nodejs || true)
if [ -z "$node" ]; then
  echo "build-web: node not found: install nodejs" >&2
  exit 1
fi

# Debian's emscripten takes its JavaScript parser (acorn) from Debian's node
# module folder, which a Node.js from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcmake would run build-time tools under node with a flag newer Node.js
# versions refuse; plain node is all they need. Debian ships emscripten's
# system libraries prebuilt, so nothing is built into its cache here.
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPOKER_TESTS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node" >/dev/null
cmake --build "$out" -j"${JOBS:-6}"
echo "build-web: the page is in $out/site"
