#!/usr/bin/env bash
# Every shell script of the tree through shellcheck, at its warning level.
# Variables set in one script and used by the script it sources (the shared
# test helpers' tmp, failures, window ...) are left unchecked: shellcheck reads
# each file alone and calls them unset (SC2154) or unused (SC2034).
# Usage: shellcheck.sh SOURCE_DIR. Exits 77 (skipped) without shellcheck,
# unless CI=true, where a missing shellcheck fails.
set -euo pipefail
cd "$1"
if ! command -v shellcheck >/dev/null; then
    [ "${CI:-}" = true ] && { echo "FAIL: shellcheck is not installed"; exit 1; }
    echo "shellcheck not installed: skipped"
    exit 77
fi
files=(scripts/* .ci/run bench/*.sh tests/*.sh tests/web/*.sh)
shellcheck --severity=warning --exclude=SC2154,SC2034 "${files[@]}"
echo "shellcheck passed: ${#files[@]} scripts"
