#!/usr/bin/env bash
# One-switch play in the Windows window under Wine and Xvfb: Shift+F11, then
# a whole game (bet, a hold, the draw, a save named AB, a load, Esc) by Space
# alone. Wine gives the window no speech service to say the lit key, so the
# test keeps the clock a sighted player keeps: after a press the bar's keys
# light from the first, one a pace, and the key k places along is pressed in
# the middle of its light. The codes typed must be a keyboard player's for
# the same game, a press too soon after the last must not be taken, and the
# save must hold the name.
# Usage: windows_switch.sh BUILD_DIR WINEPREFIX  (exit 77 = skipped)
set -u
dir=${1:?usage: windows_switch.sh BUILD_DIR WINEPREFIX}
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

# A key lit 1.2 s: a press aimed at the middle of its light may come a
# good part of a second early or late.
pace=1200
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n1)
[ -n "$appdata" ] || die "no AppData/Roaming in $WINEPREFIX"
mkdir -p "$appdata/Poker"
printf '640 480 0\nswitch_ms=%d\n' "$pace" >"$appdata/Poker/window"
mkdir -p "$tmp/saves"
: >"$tmp/keys.log"

find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
launch_poker() {
    (cd "$tmp/saves" && exec env POKER_KEY_LOG="$(winepath -w "$tmp/keys.log" 2>/dev/null)" \
        wine "$dir/poker.exe" >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}
start_with_window "$tmp/poker.err" launch_poker
wait_for 20 grep -q '^client' "$tmp/keys.log" || die "the window never drew: $(cat "$tmp/poker.err")"
codes() { grep -E '^[0-9]+$' "$tmp/keys.log" | tr '\n' ' ' | sed 's/ $//'; }

xdotool windowfocus --sync "$window"
sleep 1
xdotool key --window "$window" shift+F11
sleep 1
last_press=$(now_ms)
switch() {
    last_press=$(now_ms)
    xdotool key --window "$window" space
}
# Presses the switch in the middle of the light of the bar's key $1 places
# from the first, counted from the last press (the light starts there again).
take() {
    local due=$((last_press + $1 * pace + pace / 2)) now
    now=$(now_ms)
    [ "$now" -lt "$due" ] && sleep "$(awk -v ms=$((due - now)) 'BEGIN { printf "%.3f", ms / 1000 }')"
    switch
}
# Waits until $1 codes have been typed, all told.
typed() {
    wait_for 15 eval '[ "$(codes | wc -w)" -ge '"$1"' ]' ||
        die "$1 codes were not typed; typed: '$(codes)'"
}

take 0; typed 1                     # the title: Go on
take 2; typed 2                     # the main menu's Enter: Start Game
take 0; typed 3                     # the bet bar's 1
sleep 0.15
switch                              # too soon after the last: not taken
take 11; typed 4                    # the bet bar's Enter
take 1; typed 5                     # the table's 2: card 2 held
take 5; typed 6                     # Draw
sleep 4                             # the dealer's wait, the banner
take 0; typed 7                     # Go on
take 1; typed 9                     # the in-game menu: Down
take 1; typed 11                    # Down
take 2; typed 12                    # Enter: Save Game
take 2; typed 13                    # slot 0: the name editor
take 0; typed 14                    # A
take 1; typed 15                    # B
take 37; typed 16                   # the name bar's Enter: saved
sleep 1
take 0; typed 17                    # "GAME SAVED!": Go on
take 1; typed 19                    # Down: Load Game
take 2; typed 20                    # Enter
take 2; typed 21                    # slot 0
sleep 1
take 0; typed 22                    # "GAME LOADED!": Go on
take 3; typed 23                    # Esc: the end
if wait_exit "$poker_pid" 20; then
    [ "$exit_status" = 0 ] || fail "the game ended with status $exit_status: $(cat "$tmp/poker.err")"
else
    fail "the one-switch game did not end: $(codes)"
fi
poker_pid=""

# As typed from a keyboard: Enter, Enter, 1, Enter, 2, Enter, Enter, Down Down
# Enter, Enter, A B Enter, Enter, Down Enter, Enter, Enter, Esc. The press
# too soon typed nothing.
want="13 13 49 13 50 13 13 0 80 0 80 13 13 65 66 13 13 0 80 13 13 13 27"
[ "$(codes)" = "$want" ] || fail "codes typed: got '$(codes)', wanted '$want'"
grep -qaE $'^AB\r$' "$tmp/saves/game0.sve" 2>/dev/null ||
    fail "game0.sve: $(od -c "$tmp/saves/game0.sve" 2>&1 | head -n 3)"
grep -qE '(^| )switch=1( |$)' "$appdata/Poker/window" ||
    fail "one-switch play was not remembered: '$(cat "$appdata/Poker/window")'"

[ "$failures" = 0 ] && echo "one-switch Windows window test passed"
[ "$failures" = 0 ]
