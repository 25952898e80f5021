#!/usr/bin/env bash
# The page's icons under web/icons/ are committed (the web build cannot run
# the native drawing tool); they must still be what the card-face code draws.
# Usage: icons_check.sh POKER_MAKE_ICON SOURCE_DIR   (exit 77: no ImageMagick)
set -u
make_icon=$1 src=$2
command -v compare >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
for size in 32 192 512; do
    "$make_icon" "$tmp/icon-$size.png" "$size" || { echo "FAIL: poker-make-icon $size"; exit 1; }
    # Pixels, not bytes: another zlib may pack the same picture differently.
    diff=$(compare -metric AE "$src/web/icons/icon-$size.png" "$tmp/icon-$size.png" null: 2>&1)
    if [ "$diff" != 0 ]; then
        echo "FAIL: web/icons/icon-$size.png differs from the drawn icon in $diff pixels;" \
             "bash scripts/screenshots draws it again"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] && echo "the page's icons are the drawn ones"
[ "$failures" = 0 ]
