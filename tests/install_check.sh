#!/usr/bin/env bash
# Runs cmake --install into a temporary prefix and checks the installed
# programs, desktop entry, icon, man page and documents.
# Usage: install_check.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake_bin=$1 build=$2 app_id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "install: $*" >&2; exit 1; }

"$cmake_bin" --install "$build" --prefix "$prefix" >/dev/null

for f in games/poker games/poker-headless; do
  [ -x "$prefix/$f" ] || fail "$f missing or not executable"
done
for f in share/applications/$app_id.desktop share/icons/hicolor/128x128/apps/poker.png \
         share/metainfo/$app_id.metainfo.xml \
         share/doc/poker/README.md share/doc/poker/FIDELITY.md \
         share/doc/poker/copyright share/doc/poker/NOTICE; do
  [ -s "$prefix/$f" ] || fail "$f missing or empty"
done

# The installed runner works on its own, away from the build tree.
(cd "$prefix" && printf '<space> <esc>' | games/poker-headless --seed 1 --keys - --transcript -) \
  | tail -n 1 | grep -q '^end program at ' || fail "installed poker-headless did not play to the end"

desktop=$prefix/share/applications/$app_id.desktop
head -n 1 "$desktop" | grep -qx '\[Desktop Entry\]' || fail "desktop entry has no [Desktop Entry] group"
for line in Type=Application Name=Poker 'Exec=poker --saves' Icon=poker Terminal=false 'Categories=Game;CardGame;'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
fi

# PNG signature, then IHDR: 128 x 128, 8 bits, colour type 6 (RGBA).
icon=$prefix/share/icons/hicolor/128x128/apps/poker.png
header=$(od -An -tx1 -N26 "$icon" | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d494844520000008000000080""0806" ] \
  || fail "icon is not a 128x128 RGBA PNG (header $header)"
if command -v convert >/dev/null; then
  # Transparent beside the card, which fills the height, white in the middle,
  # with the spades drawn in black.
  px() { convert "$icon" -crop "1x1+$1+$2" +repage \
           -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)],%[fx:int(255*a+.5)]' info:; }
  for corner in "0 0" "127 0" "0 127" "127 127"; do
    [ "$(px $corner | cut -d, -f4)" = 0 ] || fail "icon corner $corner is not transparent"
  done
  [ "$(px 64 0 | cut -d, -f4)" = 255 ] || fail "icon card does not reach the top edge"
  [ "$(px 64 64)" = "255,255,255,255" ] || fail "icon centre is not the white card ($(px 64 64))"
  black=$(convert "$icon" -background white -alpha remove -colorspace gray -threshold 10% \
            -format '%[fx:int(w*h*(1-mean)+.5)]' info:)
  [ "$black" -ge 40 ] || fail "icon shows no spade ($black black pixels)"
fi

# Both pages, each rendered without a warning.
check_man_page() {
  local man_page=$prefix/share/man/man6/$1.6 heading text warnings
  shift
  [ -f "$man_page" ] || man_page=$man_page.gz
  [ -f "$man_page" ] || fail "man page $man_page missing"
  text=$(zcat -f "$man_page")
  for heading in "$@"; do
    grep -qx "\.SH \"\?$heading\"\?" <<<"$text" || fail "man page $man_page has no $heading section"
  done
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null) || fail "man cannot render $man_page"
  elif command -v groff >/dev/null; then
    warnings=$(zcat -f "$man_page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff cannot render $man_page"
  else
    echo "install: neither man nor groff found; man page rendering not checked"
    warnings=
  fi
  [ -z "$warnings" ] || fail "man page $man_page renders with warnings: $warnings"
}
check_man_page poker NAME SYNOPSIS DESCRIPTION KEYS FILES 'SEE ALSO' AUTHORS
check_man_page poker-headless NAME SYNOPSIS DESCRIPTION OPTIONS 'KEY SCRIPTS' TRANSCRIPT 'EXIT STATUS' 'SEE ALSO'
echo "install: all files in place under a scratch prefix"
