#!/usr/bin/env bash
# Cross-builds the Windows programs into BUILD_DIR for the Wine tests, with the
# same toolchain as the `windows` preset. Usage: windows_build.sh BUILD_DIR
# Exits 77 (skipped) when mingw-w64 or Wine is not installed; in CI (CI=true)
# a missing piece fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: windows_build.sh BUILD_DIR}

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(mingw-w64)
[ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
command -v wine >/dev/null || missing+=(wine)
command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "${CI:-}" = true ]; then
        echo "windows build: not installed: ${missing[*]} (scripts/install-deps installs them)" >&2
        exit 1
    fi
    echo "windows tests skipped: not installed: ${missing[*]} (scripts/install-deps test installs them)"
    exit 77
fi

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPOKER_TESTS=OFF -DPOKER_WERROR=ON >"$out.configure.log" 2>&1 ||
    { cat "$out.configure.log"; exit 1; }
cmake --build "$out" -j "${POKER_JOBS:-6}"
