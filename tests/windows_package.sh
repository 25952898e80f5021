#!/usr/bin/env bash
# The Windows packages: scripts/package-windows makes the zip and the
# installer; the zip holds exactly the two programs and the three papers; the
# installer, run under Wine, puts the programs and a Start-menu entry that
# starts the game with --saves; a game saved there lands in %APPDATA%\Poker;
# the uninstaller takes away what it put and leaves those saves alone. Under
# Xvfb: neither runs while the game does, and the installer's pages, gone
# through with Enter, end on one that starts the game.
# Usage: windows_package.sh BUILD_DIR WINEPREFIX  (exit 77 = skipped)
set -u
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:?usage: windows_package.sh BUILD_DIR WINEPREFIX}
prefix=${2:?}
[ -f "$dir/poker.exe" ] || { echo "SKIP: $dir/poker.exe was not built"; exit 77; }
for tool in makensis zip unzip Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(realpath "$dir")

# shellcheck source=windows_support.sh
. "$here/windows_support.sh"
# shellcheck source=script_support.sh
. "$here/script_support.sh"
tmp=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    wine_stop
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb "$tmp"
wine_ready "$prefix" || exit 77
cc -O2 -Wall -Wextra "$here/windows_close.c" -lX11 -o "$tmp/close_window" ||
    die "cannot build the close helper"
find_game() {
    game=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$game" ]
}

bash "$here/../scripts/package-windows" "$dir" >"$tmp/package.log" 2>&1 ||
    die "package-windows failed: $(tail -n 5 "$tmp/package.log")"
version=$(sed -n 's/^project(poker VERSION \([0-9.]*\) .*/\1/p' "$here/../CMakeLists.txt")
name=poker-$version-windows-x64
zip=$dir/packages/$name.zip
setup=$dir/packages/$name-setup.exe
[ -f "$zip" ] && [ -f "$setup" ] || die "no $name.zip or $name-setup.exe in $dir/packages"

# The same tree packs into the same bytes (no time of day in them).
cp "$zip" "$tmp/first.zip"
cp "$setup" "$tmp/first-setup.exe"
sleep 1
bash "$here/../scripts/package-windows" "$dir" >"$tmp/package2.log" 2>&1 || die "package-windows failed twice"
cmp -s "$zip" "$tmp/first.zip" || fail "the zip came out different the second time"
cmp -s "$setup" "$tmp/first-setup.exe" || fail "the installer came out different the second time"

# --- The zip: the two programs and the papers, in one folder. ---------------
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
want="$name/ $name/LICENSE.txt $name/NOTICE.txt $name/README.txt $name/poker-headless.exe $name/poker.exe "
[ "$listing" = "$want" ] || fail "the zip holds '$listing', wanted '$want'"
mkdir -p "$tmp/unzipped"
unzip -q "$zip" -d "$tmp/unzipped"
# The papers are the tree's own, with CR LF line ends.
for paper in docs/windows_readme.txt:README.txt LICENSE:LICENSE.txt NOTICE:NOTICE.txt; do
    tr -d '\r' <"$tmp/unzipped/$name/${paper#*:}" | cmp -s - "$here/../${paper%%:*}" ||
        fail "${paper#*:} is not ${paper%%:*}"
    [ "$(grep -c $'\r$' "$tmp/unzipped/$name/${paper#*:}")" = "$(wc -l <"$here/../${paper%%:*}")" ] ||
        fail "${paper#*:} does not end every line with CR LF"
done
for exe in poker.exe poker-headless.exe; do
    file "$tmp/unzipped/$name/$exe" | grep -q 'PE32+ executable.*x86-64' ||
        fail "$exe is not a 64-bit Windows program: $(file "$tmp/unzipped/$name/$exe")"
    # Nothing to ship beside it: it needs only the system's own DLLs (XInput 9.1.0
    # comes with every Windows since Vista).
    deps=$(x86_64-w64-mingw32-objdump -p "$tmp/unzipped/$name/$exe" | sed -n 's/^\tDLL Name: //p' |
        tr 'A-Z' 'a-z' | grep -v -x -E 'kernel32.dll|user32.dll|gdi32.dll|winmm.dll|ole32.dll|oleaut32.dll|shell32.dll|msvcrt.dll|advapi32.dll|xinput9_1_0.dll|api-ms-win-.*' | tr '\n' ' ')
    [ -z "$deps" ] || fail "$exe needs DLLs that do not come with Windows: $deps"
    # Loaded at a random place, its data never run as code.
    traits=$(x86_64-w64-mingw32-objdump -p "$tmp/unzipped/$name/$exe" | tr -s ' \t' ' ')
    for trait in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
        grep -qw "$trait" <<<"$traits" || fail "$exe is not marked $trait"
    done
done
(cd "$tmp/unzipped/$name" && wine ./poker-headless.exe --version) | tr -d '\r' |
    grep -qx "poker-headless $version" || fail "the zip's poker-headless.exe does not say its version"

# --- The installer, silent, for the current user. ---------------------------
users=$WINEPREFIX/drive_c/users/$(whoami 2>/dev/null || echo "$USER")
[ -d "$users" ] || users=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
installed=$users/AppData/Local/Programs/Poker
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Poker.lnk"
saves=$users/AppData/Roaming/Poker
rm -rf "$installed" "$saves" "$shortcut"
wine "$setup" /S >"$tmp/setup.log" 2>&1 || fail "the installer failed: $(tail -n 3 "$tmp/setup.log")"
wait_for 20 test -f "$installed/uninstall.exe" || die "nothing installed in $installed"
for f in poker.exe poker-headless.exe README.txt LICENSE.txt NOTICE.txt; do
    cmp -s "$installed/$f" "$tmp/unzipped/$name/$f" || fail "the installed $f is not the zip's"
done
[ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
# A shell link keeps its arguments and its icon's path in UTF-16.
strings -el "$shortcut" >"$tmp/link.txt" 2>/dev/null
grep -qx -- '--saves' "$tmp/link.txt" || fail "the Start-menu entry does not pass --saves: $(tr '\n' '|' <"$tmp/link.txt")"
grep -qi 'Programs\\Poker\\poker.exe' "$tmp/link.txt" || fail "the Start-menu entry does not name poker.exe and its icon"

# --saves with no folder: a game saved by the installed runner lands in
# %APPDATA%\Poker, the files byte for byte as the golden replay's.
(cd "$tmp" && wine "$installed/poker-headless.exe" --saves --seed 7 \
    --keys "$here/replay/press_game.keys" >/dev/null 2>&1) || fail "the installed runner failed"
diff -r "$here/replay/press_game.after" "$saves" >"$tmp/saves.diff" 2>&1 ||
    fail "--saves did not keep the game in %APPDATA%\\Poker: $(head -n 3 "$tmp/saves.diff")"

# --- While the game runs, neither the installer nor the uninstaller works. --
(cd "$tmp" && exec wine "$installed/poker.exe" --saves >/dev/null 2>&1) &
game_pid=$!
wait_for 20 find_game || die "the installed game shows no window"
rm -f "$installed/README.txt"
wine "$setup" /S >"$tmp/setup2.log" 2>&1
status=$?
[ "$status" = 2 ] || fail "the installer over a running game: status $status, wanted 2"
[ ! -e "$installed/README.txt" ] || fail "the installer installed over a running game"
# In place (_?=), so it is this process that answers.
wine "$installed/uninstall.exe" /S "_?=$(winepath -w "$installed")" >"$tmp/uninstall1.log" 2>&1
status=$?
[ "$status" = 2 ] || fail "the uninstaller under a running game: status $status, wanted 2"
[ -f "$installed/poker.exe" ] || fail "the uninstaller took the running game's files"
"$tmp/close_window" "$game"
wait_exit "$game_pid" 5 || fail "the installed game did not close"
game_pid=""

# --- The installer as a player meets it: Enter through its pages (Next, I
# Agree, Install); the last one's Finish starts the game with --saves.
(cd "$tmp" && exec wine "$setup" >"$tmp/setup3.log" 2>&1) &
setup_pid=$!
setup_window() {
    setup_win=$(xdotool search --name "^Poker $version Setup\$" 2>/dev/null | head -n1)
    [ -n "$setup_win" ]
}
if wait_for 20 setup_window; then
    for _ in welcome licence folder; do
        sleep 1
        xdotool windowfocus --sync "$setup_win" key Return
    done
    wait_for 20 test -f "$installed/README.txt" || fail "the installer's pages installed nothing"
    sleep 1
    xdotool windowfocus --sync "$setup_win" key Return
    wait_exit "$setup_pid" 10 || fail "Finish did not end the installer"
    if wait_for 20 find_game; then
        pgrep -af 'Poker.poker\.exe' | grep -q -- '--saves' ||
            fail "the finish page started the game as: $(pgrep -af 'poker\.exe' | tr '\n' '|')"
        "$tmp/close_window" "$game"
        wait_for 5 eval '! find_game' || fail "the game the finish page started did not close"
    else
        fail "the finish page did not start the game"
    fi
else
    fail "the installer showed no window"
fi
kill "$setup_pid" 2>/dev/null

# --- The uninstaller: its own files go, the saves stay. ---------------------
wine "$installed/uninstall.exe" /S >"$tmp/uninstall.log" 2>&1
# It runs from a copy of itself and returns at once; wait for the copy's work.
wait_for 20 eval '[ ! -e "$installed" ]' || fail "the uninstaller left $(ls "$installed" 2>&1 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
# (The games run above kept their window settings there too.)
diff -r -x window "$here/replay/press_game.after" "$saves" >/dev/null 2>&1 || fail "the uninstaller touched the saves"

[ "$failures" = 0 ] && echo "windows package test passed"
[ "$failures" = 0 ]
