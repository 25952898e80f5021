#!/usr/bin/env bash
# The Windows window's sound cues under Wine and Xvfb: F12 and its modifiers
# send the game no code; with a wave output the cues go on and are
# remembered, without one the game says so once on stderr and plays on.
# (Wine's wave output needs a sound server: which of the two happens depends
# on the machine, and both are right.)
# Usage: windows_sound.sh BUILD_DIR WINEPREFIX  (exit 77 = skipped)
set -u
dir=${1:?usage: windows_sound.sh BUILD_DIR WINEPREFIX}
prefix=${2:?}
[ -f "$dir/poker.exe" ] || { echo "SKIP: $dir/poker.exe was not built"; exit 77; }
dir=$(realpath "$dir")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=windows_support.sh
. "$(dirname "$0")/windows_support.sh"
# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

wine_window_test_start "$prefix"
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n1)
[ -n "$appdata" ] || die "no AppData/Roaming in $WINEPREFIX"
settings=$appdata/Poker/window
rm -f "$settings"
mkdir -p "$tmp/saves"

find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
launch_poker() {
    : >"$1"
    (cd "$tmp/saves" && exec env POKER_KEY_LOG="$(winepath -w "$1" 2>/dev/null)" \
        wine "$dir/poker.exe" >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}
keys() {
    xdotool windowfocus --sync "$window" key --delay 40 "$@"
}

start_with_window "$tmp/poker.err" launch_poker "$tmp/keys.log"
wait_for 20 grep -q '^client' "$tmp/keys.log" || die "the window never drew: $(cat "$tmp/poker.err")"
keys F12 space Return shift+F12 1 Return ctrl+F12 1 2 Return
sleep 4
keys F12
sleep 1
codes=$(grep -E '^[0-9]+$' "$tmp/keys.log" | tr '\n' ' ')
[ "$codes" = "32 13 49 13 49 50 13 " ] || fail "F12 reached the game: codes '$codes'"
kill "$poker_pid" 2>/dev/null
wait_exit "$poker_pid" 10 || fail "the game did not end"
poker_pid=""
# The game's own lines (Wine and ALSA say their piece there too).
err=$(tr -d '\r' <"$tmp/poker.err" | grep '^poker:' || true)
if [ -n "$err" ]; then
    [ "$(wc -l <<<"$err")" = 1 ] && grep -q '^poker: no sound for the cues: no wave output' <<<"$err" ||
        fail "stderr: $err"
    echo "note: $err"
fi
[ "$failures" = 0 ] || exit 1
echo "PASS"
