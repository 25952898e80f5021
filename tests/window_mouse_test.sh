#!/usr/bin/env bash
# Mouse-only window test: a whole game with no key pressed, under its own
# Xvfb with xdotool. The key bar's keys are found in the window's picture and
# each must type the page's codes; a bet, a save with a typed name, Same bet,
# a load and the exit are all made by clicks.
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

start_xvfb "$tmp"
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
launch_poker() {
    local reset=()
    env --default-signal=INT true 2>/dev/null && reset=(env --default-signal=INT,TERM)
    (cd "$tmp" && exec "${reset[@]}" env POKER_KEY_LOG="$tmp/keys.log" "$poker" \
        >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
start_with_window "$tmp/poker.out" launch_poker

# The picture at twice its size from the window's top-left corner (1280x960
# on this 1280x1024 display); the key bar's band below it.
click() {
    xdotool mousemove --window "$window" $(($1 * 2 + 1)) $(($2 * 2 + 1)) click 1
    sleep 0.4
}
geometry() { xdotool getwindowgeometry --shell "$window" | tr '\n' ' '; }

# The keys of the bar, as the window shows them: runs of dark grey (the EGA
# palette's 85,85,85) along a row of the band, left to right; their centres
# go to $centres.
find_keys() {
    local y=$1
    import -window "$window" "$tmp/bar.png" 2>/dev/null || return 1
    centres=$(convert "$tmp/bar.png" -crop "1280x1+0+$y" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' 'NR > 1 {
            grey = ($0 ~ /#555555/)
            if (grey && !on) { start = $1; on = 1 }
            if (!grey && on) { print int((start + $1 - 1) / 2); on = 0 }
        }' | tr '\n' ' ')
    [ -n "$centres" ]
}
# Clicks key number $1 (from 1) of the last find_keys.
key() {
    local x
    x=$(awk -v i="$1" '{ print $i }' <<<"$centres")
    xdotool mousemove --window "$window" "$x" "$bar_y" click 1
    sleep 0.3
}
logged() { grep -v '^press' "$tmp/keys.log" | tr '\n' ' '; }

click 320 240 # the title; the first click makes room for the bar below the picture
wait_for 5 eval '[[ "$(geometry)" == *"WIDTH=1280 HEIGHT=1000"* ]]' ||
    fail "the window did not grow by the key bar's band: $(geometry)"
# No bar over the picture: the menu shows none.
find_keys 968 && fail "a key bar on the main menu: $centres"
click 300 40 # Start Game: the bet screen
bar_y=968
# Every key is below the picture, which keeps its 960 rows at scale 2.
sleep 0.5
find_keys 958 && fail "the bar reaches into the picture: $centres"
wait_for 5 find_keys 968 || fail "no key bar on the bet screen"
[ "$(wc -w <<<"$centres")" = 16 ] || fail "the bet screen's bar has keys at: $centres"

# The key table: each key in turn, and the codes it must type (the page's
# bar: digits, Backspace 8, Enter 13, Esc 27, Up 0 72, Down 0 80). On the bet
# screen of a $100 game, 2 makes $20 and every digit after it would pass the
# money and is refused; Backspace takes the 2 back; Esc, Up and Down change
# nothing with no bet; Same bet types nothing before the first bet.
table=(
    "2 50" "3 51" "4 52" "5 53" "6 54" "7 55" "8 56" "9 57" "10 48"
    "11 8" "13 27" "14 0 72" "15 0 80" "16"
)
for entry in "${table[@]}"; do
    read -r index codes <<<"$entry"
    start=$(logged)
    key "$index"
    got=$(logged)
    got=${got#"$start"}
    [ "$(echo $got)" = "$(echo ${codes:-})" ] ||
        fail "key $index typed '$(echo $got)', wanted '$(echo ${codes:-})'"
done
key 1  # 1: $10
key 12 # Enter
wait_for 5 eval '! find_keys 968' || fail "the key bar stayed up on the table"

click 50 100  # hold the first card
click 320 400 # the dealer's side draws
click 320 240 # made in the dealer's wait: it waits, and ends the banner once drawn
sleep 3
click 300 100 # in-game menu row 2: Save Game
click 300 50  # slot 0: the name editor
wait_for 5 find_keys 968 || fail "no key bar in the name editor"
[ "$(wc -w <<<"$centres")" = 15 ] || fail "the name editor's bar (no Same bet) has keys at: $centres"
key 4  # 4
key 2  # 2
key 12 # Enter: saved as "42"
sleep 0.5
click 320 240 # "GAME SAVED!"
sleep 4.5
click 300 40 # Continue: the bet screen again
wait_for 5 find_keys 968 || fail "no key bar at the second bet"
start=$(logged)
key 16 # Same bet: the last bet's digits and Enter
got=$(logged)
got=${got#"$start"}
[ "$(echo $got)" = "49 13" ] || fail "Same bet typed '$(echo $got)', wanted '49 13'"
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
if ! grep -qaE $'^42\r$' "$tmp/game0.sve" 2>/dev/null; then
    fail "game0.sve: $(od -c "$tmp/game0.sve" 2>&1 | head -n 3)"
fi
[ "$(head -c 1 "$tmp/master.sve" 2>/dev/null)" = 0 ] || fail "master.sve: $(cat "$tmp/master.sve" 2>&1)"

[ "$failures" = 0 ] && echo "mouse window test passed"
[ "$failures" = 0 ]
