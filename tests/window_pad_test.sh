#!/usr/bin/env bash
# Controller-only window test: a whole game under its own Xvfb with SDL's
# virtual game controller as the only way in (POKER_TEST_PAD: the buttons, in
# order). Bet by the D-pad, hold on the table's bar, draw, save under a name
# picked letter by letter on the bar, load, and leave; the codes the window
# typed must be the ones a keyboard player types for the same game, and the
# save must hold the name.
# Usage: window_pad_test.sh PATH/TO/poker      (exit 77 = skipped: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: window_pad_test.sh PATH/TO/poker}")

for tool in Xvfb xdotool; do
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

# The game by controller: what each button does is said beside it.
cat >"$tmp/pad.txt" <<'PAD'
a                   # the title: A goes on
a                   # the main menu: Start Game
up start            # the bet raised to $10, Start bets it
a                   # the table's bar, its focus on card 1: held
start wait 3500     # Start draws; the dealer's wait and the banner
a                   # the banner ends
down down a         # the in-game menu: Save Game
a                   # slot 0: the name editor, its bar's focus on A
a right a           # A, then B
start               # the name saved
a                   # "GAME SAVED!" ends
down a              # Load Game
a                   # slot 0
a                   # "GAME LOADED!" ends
down down down down a wait 1000  # Exit
PAD
sed 's/#.*//' "$tmp/pad.txt" >"$tmp/pad.buttons"

XVFB_SCREEN=1366x768 start_xvfb "$tmp"
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
launch_poker() {
    local reset=()
    env --default-signal=INT true 2>/dev/null && reset=(env "--default-signal=INT,TERM")
    (cd "$tmp" && exec "${reset[@]}" env POKER_KEY_LOG="$tmp/keys.log" \
        POKER_TEST_PAD="$tmp/pad.buttons" "$poker" >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
start_with_window "$tmp/poker.out" launch_poker

if wait_exit "$poker_pid" 40; then
    [ "$exit_status" = 0 ] || fail "the game ended with status $exit_status: $(cat "$tmp/poker.out")"
else
    fail "the controller game did not end: $(tr '\n' ' ' <"$tmp/keys.log")"
fi
poker_pid=""

# As typed from a keyboard: Enter, Enter, 1 Enter, 1 Enter, Enter, the
# arrows and Enter, Enter, A B Enter, Enter, Down Enter, Enter, Enter, four
# Downs and Enter.
want="13 13 49 13 49 13 13 0 80 0 80 13 13 65 66 13 13 0 80 13 13 13 0 80 0 80 0 80 0 80 13"
got=$(grep -v '^press' "$tmp/keys.log" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$want" ] || fail "codes typed: got '$got', wanted '$want'"
if ! grep -qaE $'^AB\r$' "$tmp/game0.sve" 2>/dev/null; then
    fail "game0.sve: $(od -c "$tmp/game0.sve" 2>&1 | head -n 3)"
fi

[ "$failures" = 0 ] && echo "controller window test passed"
[ "$failures" = 0 ]
