#!/usr/bin/env bash
# Builds the browser version and serves it on 127.0.0.1 for play.
# Usage: serve-web.sh [PORT]   (default 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8000}
bash "$root/scripts/install-deps" web
bash "$root/scripts/build-web.sh" "$root/build-web"
echo "serve-web: open http://127.0.0.1:$port/ in a browser; Ctrl+C stops the server"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site"
