#!/usr/bin/env bash
# Mouse-only window test: a whole game with no key pressed, under its own
# Xvfb with xdotool, on a laptop's 1366x768 screen where the window opens at
# 640x480. The key bar's keys are found in the window's picture and each must
# type its codes; a bet, a save named with the bar's letters, Same bet, a
# load and the exit are all made by clicks. The window first grows by the
# bar's band; put back to 640x480, the picture steps down above the bar.
# Usage: window_mouse_test.sh PATH/TO/poker      (exit 77 = skipped: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: window_mouse_test.sh PATH/TO/poker}")

for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

tmp=$(mktemp -d)
export XDG_CONFIG_HOME=$tmp/config
printf 'leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\n' >"$tmp/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"
xvfb_pid=""
poker_pid=""
cleanup() {
    [ -n "$poker_pid" ] && kill "$poker_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

XVFB_SCREEN=1366x768 start_xvfb "$tmp"
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
launch_poker() {
    local reset=()
    env --default-signal=INT true 2>/dev/null && reset=(env "--default-signal=INT,TERM")
    (cd "$tmp" && exec "${reset[@]}" env POKER_KEY_LOG="$tmp/keys.log" "$poker" \
        >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
start_with_window "$tmp/poker.out" launch_poker

# The picture at its own size from the window's top-left corner, as it
# stands whenever the bar is down.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.4
}
geometry() { xdotool getwindowgeometry --shell "$window" | tr '\n' ' '; }
size_is() { [[ "$(geometry)" == *"WIDTH=$1 HEIGHT=$2"* ]]; }

# The keys along row $1 of the window: runs of the keys' grey (85,85,85),
# left to right; their centres go to $centres, their widths to $widths and
# the row to $bar_y.
find_keys() {
    bar_y=$1
    import -window "$window" "$tmp/bar.png" 2>/dev/null || return 1
    local runs
    runs=$(convert "$tmp/bar.png" -crop "640x1+0+$bar_y" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' 'NR > 1 {
            grey = ($0 ~ /#555555/)
            if (grey && !on) { start = $1; on = 1 }
            if (!grey && on) { print int((start + $1 - 1) / 2), $1 - start; on = 0 }
        }')
    centres=$(awk '{ print $1 }' <<<"$runs" | tr '\n' ' ')
    widths=$(awk '{ print $2 }' <<<"$runs" | tr '\n' ' ')
    [ -n "$runs" ]
}
# The height of the first key of the last find_keys: its grey rows from row
# $1 down, a pixel in from its left edge.
key_height() {
    local x
    x=$((${centres%% *} - ${widths%% *} / 2 + 1))
    convert "$tmp/bar.png" -crop "1x80+$x+$1" +repage -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 && /#555555/ { n++ } NR > 1 && !/#555555/ && n { exit } END { print n + 0 }'
}
# Every key on the row at least $1 pixels wide.
wide_enough() {
    local w
    for w in $widths; do [ "$w" -ge "$1" ] || return 1; done
}
# Clicks key number $1 (from 1) of the last find_keys.
key() {
    local x
    x=$(awk -v i="$1" '{ print $i }' <<<"$centres")
    xdotool mousemove --window "$window" "$x" "$bar_y" click 1
    sleep 0.3
}
logged() { grep -v '^press' "$tmp/keys.log" | tr '\n' ' '; }
# Words with single spaces between.
squeeze() {
    local -a words
    read -r -a words <<<"$*"
    echo "${words[*]}"
}
# Key $1 of the last find_keys types the codes $2 (none when empty).
types() {
    local start got
    start=$(logged)
    key "$1"
    got=$(logged)
    got=$(squeeze "${got#"$start"}")
    [ "$got" = "$(squeeze "${2:-}")" ] ||
        fail "key $1 of row $bar_y typed '$got', wanted '$(squeeze "${2:-}")'"
}

size_is 640 480 || fail "the window did not open at 640x480 on a 1366x768 screen: $(geometry)"
click 320 240 # the title; the first click makes room for the bar below the picture
# The tallest bar (a save's name: four rows of 44-pixel keys, 4 apart) is 196 rows.
wait_for 5 size_is 640 676 || fail "the window did not grow by the key bar's band: $(geometry)"
find_keys 486 && fail "a key bar on the main menu: $centres"
click 300 40 # Start Game: the bet screen
sleep 0.5
find_keys 478 && fail "the bar reaches into the picture: $centres"
# Two rows of 44-pixel keys from row 484: digits, Backspace and Enter; then
# Esc, the arrows, Same bet and the window's Look, Say again and Full screen.
wait_for 5 find_keys 486 || fail "no key bar on the bet screen"
[ "$(wc -w <<<"$centres")" = 12 ] || fail "the bet bar's first row has keys at: $centres"
wide_enough 44 || fail "keys under 44 pixels wide on the bet bar: $widths"
[ "$(key_height 484)" = 44 ] || fail "the bet bar's keys are not 44 high"
# On the bet screen of a $100 game, 2 makes $20 and every digit after it
# would pass the money and is refused; Backspace takes the 2 back.
for entry in "2 50" "3 51" "4 52" "5 53" "6 54" "7 55" "8 56" "9 57" "10 48" "11 8"; do
    read -r index codes <<<"$entry"
    types "$index" "$codes"
done
find_keys 534 || fail "no second row on the bet bar"
[ "$(wc -w <<<"$centres")" = 7 ] || fail "the bet bar's second row has keys at: $centres"
# Esc, Up and Down change nothing with no bet; Same bet types nothing before
# the first bet; Look (three times: round to sharp) and Say again are the
# window's and type nothing.
for entry in "1 27" "2 0 72" "3 0 80" "4" "5" "5" "5" "6"; do
    read -r index codes <<<"$entry"
    types "$index" "$codes"
done
find_keys 486
key 1  # 1: $10
key 12 # Enter
wait_for 5 eval '! find_keys 486' || fail "the key bar stayed up on the table"

click 50 100  # hold the first card
click 320 400 # the dealer's side draws
click 320 240 # made in the dealer's wait: it waits, and ends the banner once drawn
sleep 3
click 300 100 # in-game menu row 2: Save Game
click 300 50  # slot 0: the name editor
wait_for 5 find_keys 486 || fail "no key bar in the name editor"
[ "$(wc -w <<<"$centres")" = 13 ] || fail "the name bar's first row has keys at: $centres"

# A window that cannot grow: back to 640x480, the picture steps down to fit
# above the bar, whose keys are 24 pixels (a twentieth of the height): four
# rows from row 376, 26 apart.
xdotool windowsize --sync "$window" 640 480 2>/dev/null
wait_for 10 size_is 640 480 || fail "the window did not take 640x480: $(geometry)"
sleep 0.5
wait_for 5 find_keys 378 || fail "no name bar at 640x480"
[ "$(wc -w <<<"$centres")" = 13 ] || fail "the stepped-down name bar's first row: $centres"
wide_enough 24 || fail "keys under 24 pixels on the stepped-down bar: $widths"
[ "$(key_height 376)" = 24 ] || fail "the stepped-down keys are not 24 high"
# The picture is 498x374, centred above the bar: black columns beside it.
convert "$tmp/bar.png" -crop "70x374+0+0" +repage -format '%[fx:maxima]' info: |
    grep -qx 0 || fail "the picture fills the window's width above the bar"
# The name "AL 9": A and L on the first row, the space on the fourth, 9 on the third.
types 1 65
types 12 76
find_keys 456 || fail "no fourth row on the name bar"
types 1 32
find_keys 430 || fail "no third row on the name bar"
types 9 57
types 12 13 # Enter: saved
sleep 0.5
click 320 240 # "GAME SAVED!"
sleep 4.5
click 300 40 # Continue: the bet screen again
# Two rows of 24-pixel keys from row 428; Same bet the fourth of the second.
wait_for 5 find_keys 430 || fail "no key bar at the second bet"
find_keys 456 || fail "no second row at the second bet"
types 4 "49 13" # Same bet: the last bet's digits and Enter
sleep 0.5
click 320 400 # the dealer's side draws at once
click 320 240 # the banner
sleep 3
click 300 70 # Load Game
click 300 50 # slot 0
click 320 240 # "GAME LOADED!"
sleep 4.5
click 300 160 # Exit
click 320 240 # "Goodbye!"
if wait_exit "$poker_pid" 15; then
    [ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
else
    fail "the mouse game did not end: $(tr '\n' ' ' <"$tmp/keys.log")"
fi
poker_pid=""

# The save: the name typed on the bar, no wild cards, the money after the first round.
if ! grep -qaE $'^AL 9\r$' "$tmp/game0.sve" 2>/dev/null; then
    fail "game0.sve: $(od -c "$tmp/game0.sve" 2>&1 | head -n 3)"
fi
[ "$(head -c 1 "$tmp/master.sve" 2>/dev/null)" = 0 ] || fail "master.sve: $(cat "$tmp/master.sve" 2>&1)"

[ "$failures" = 0 ] && echo "mouse window test passed"
[ "$failures" = 0 ]
