#!/usr/bin/env bash
# The Windows window under Wine and Xvfb: its first picture is the headless
# runner's title pixel for pixel, at its own scale and in full screen; a round
# is played by keys with the console's key codes; Alt+Enter goes to full
# screen and back; the close button ends it at once; its size is remembered.
# Usage: windows_window.sh BUILD_DIR WINEPREFIX  (exit 77 = skipped)
set -u
dir=${1:?usage: windows_window.sh BUILD_DIR WINEPREFIX}
prefix=${2:?}
for exe in poker.exe poker-headless.exe; do
    [ -f "$dir/$exe" ] || { echo "SKIP: $dir/$exe was not built"; exit 77; }
done
dir=$(realpath "$dir")
for tool in Xvfb xdotool xwininfo import compare cc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=windows_support.sh
. "$(dirname "$0")/windows_support.sh"
# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

tmp=$(mktemp -d)
xvfb_pid=""
poker_pid=""
cleanup() {
    [ -n "$poker_pid" ] && kill "$poker_pid" 2>/dev/null
    wine_stop
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

start_xvfb "$tmp"
wine_ready "$prefix" || exit 77

# What a window manager's close button sends (no window manager runs here).
cc -O2 -Wall -Wextra "$(dirname "$0")/windows_close.c" -lX11 -o "$tmp/close_window" ||
    die "cannot build the close helper"

# The window keeps its size under %APPDATA%\Poker, in the prefix: never the user's.
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n1)
[ -n "$appdata" ] || die "no AppData/Roaming in $WINEPREFIX"
settings=$appdata/Poker/window
rm -f "$settings"

# The expected title: the headless runner's screenshot at its first key wait.
mkdir -p "$tmp/shots" "$tmp/saves"
echo '<shot:title>' >"$tmp/title.keys"
(cd "$tmp/saves" && wine "$dir/poker-headless.exe" --seed 1 --keys "$tmp/title.keys" \
    --shots "$tmp/shots" >/dev/null 2>&1)
[ -f "$tmp/shots/title.png" ] || die "the headless runner made no title.png"

find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
poker_args=()
launch_poker() {
    : >"$1"
    (cd "$tmp/saves" && exec env POKER_KEY_LOG="$(winepath -w "$1" 2>/dev/null)" \
        wine "$dir/poker.exe" "${poker_args[@]}" >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}
start_poker() {
    start_with_window "$tmp/poker.err" launch_poker "$1"
    log=$1
    wait_for 20 grep -q '^client' "$log" || die "the window never drew: $(cat "$tmp/poker.err")"
}
keys() {
    xdotool windowfocus --sync "$window" key --delay 40 "$@"
}
# The client area's place and size, as the window last drew itself whole.
client() {
    read -r _ cx cy cw ch _ < <(grep '^client' "$log" | tail -n1)
}
client_is() {
    client
    [ "$cw" = "$1" ] && [ "$ch" = "$2" ]
}
# The picture inside the client area, by the letterbox rule, back at 640x480.
shot_picture() {
    client
    local f=$((cw / 640 < ch / 480 ? cw / 640 : ch / 480))
    [ "$f" -ge 1 ] || return 1
    local w=$((640 * f)) h=$((480 * f))
    px=$((cx + (cw - w) / 2)) py=$((cy + (ch - h) / 2)) pw=$w ph=$h
    import -window root "$tmp/root.png" 2>/dev/null || return 1
    convert "$tmp/root.png" -crop "${w}x${h}+${px}+${py}" +repage -sample '640x480!' \
        "$1" 2>/dev/null
}
# Pixel for pixel the headless runner's title.
shows_title() {
    shot_picture "$tmp/picture.png" || return 1
    [ "$(compare -metric AE "$tmp/picture.png" "$tmp/shots/title.png" null: 2>&1)" = 0 ]
}
# Only black around the picture in the client area.
borders_black() {
    client
    convert "$tmp/root.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage \
        -fill black -draw "rectangle $((px - cx)),$((py - cy)) $((px - cx + pw - 1)),$((py - cy + ph - 1))" \
        -format '%[fx:maxima]' info: 2>/dev/null | grep -qx 0
}
# The table: the player's five white card boxes on the top row with black
# between them, in the game's 640x480 (the card rows' places as the rules set them).
shows_table() {
    shot_picture "$tmp/table.png" || return 1
    local i cx0 probe
    for i in 1 2 3 4 5; do
        cx0=$((i * 100 - 60))
        for probe in "$((cx0 + 43)),55 white" "$((cx0 + 43)),140 white" "$cx0,15 white" \
            "$((cx0 - 1)),95 black" "$((cx0 + 86)),95 black"; do
            set -- $probe
            [ "$(convert "$tmp/table.png" -format "%[pixel:p{$1}]" info: 2>/dev/null)" = \
                "$(convert xc:"$2" -format '%[pixel:p{0,0}]' info:)" ] || return 1
        done
    done
}

# --- The first picture, full screen and the close button. -------------------
start_poker "$tmp/first.log"
client
[ "$cw $ch" = "640 480" ] ||
    fail "on a 1280x1024 display the frame leaves room for scale 1 only: client ${cw}x${ch}"
if ! wait_for 10 shows_title; then
    fail "the first picture is not the headless title: $(compare -metric AE "$tmp/picture.png" "$tmp/shots/title.png" null: 2>&1) pixels differ"
    cp "$tmp/picture.png" "${TMPDIR:-/tmp}/windows_window_title.png" 2>/dev/null
fi
keys alt+Return
wait_for 10 client_is 1280 1024 || fail "Alt+Enter did not cover the display: client ${cw}x${ch}"
# Scale 2, letterboxed: the same picture at twice the size, black above and below.
wait_for 10 shows_title || fail "in full screen the title is not the headless one"
borders_black || fail "in full screen the letterbox is not black"
[ "$px $py $pw $ph" = "0 32 1280 960" ] || fail "full-screen picture at $px,$py ${pw}x${ph}"
keys alt+Return
wait_for 10 client_is 640 480 || fail "Alt+Enter again did not give the window back: client ${cw}x${ch}"
wait_for 10 shows_title || fail "after full screen the title is not whole"
started=$(now_ms)
"$tmp/close_window" "$window"
# At once: the window is gone in a moment, well within two seconds (Wine itself
# then takes about one more to end the process).
viewable() { xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; }
wait_for 2 eval '! viewable' || fail "the window was still up 2 s after the close button"
echo "window gone $(($(now_ms) - started)) ms after the close button"
if wait_exit "$poker_pid" 5; then
    [ "$exit_status" = 0 ] || fail "the close button: exit status $exit_status, wanted 0"
else
    fail "the close button did not end the game within 5 s"
fi
poker_pid=""
[ "$(cat "$settings" 2>/dev/null)" = "640 480 0" ] ||
    fail "remembered '$(cat "$settings" 2>/dev/null)', wanted '640 480 0'"

# --- A round by keys, with the key codes of the DOS console. -----------------
echo "1000 750 0" >"$settings"  # a size of the last run that fits the display with its frame
start_poker "$tmp/round.log"
client_is 1000 750 || fail "the remembered 1000x750 was not used: client ${cw}x${ch}"
wait_for 10 shows_title || fail "at the remembered size the title is not the headless one"
borders_black || fail "at 1000x750 the letterbox is not black"
# Any key on the title, Enter = Start Game, bet $10.
keys space Return 1 Return
wait_for 15 shows_table || {
    fail "the table is not on screen"
    cp "$tmp/table.png" "${TMPDIR:-/tmp}/windows_window_table.png" 2>/dev/null
}
# The hold phase ignores these, so each key's codes show in the log without
# changing the screen. F1 and F2 are the narrator's (the keys, say it again)
# and send none.
keys a shift+a Caps_Lock b Caps_Lock Tab BackSpace Up Down Left Right Home End \
    Prior Next Insert Delete F1 F2 F10 KP_Up KP_Delete alt+Return
wait_for 10 client_is 1280 1024 || fail "no full screen during the round"
wait_for 10 shows_table || fail "in full screen the table is not whole"
keys alt+Return
wait_for 10 client_is 1000 750 || fail "full screen left: client ${cw}x${ch}, wanted 1000x750"
# Esc ends the hold phase (the dealer draws), then the banner, then leaves
# from the in-game menu.
for ((i = 0; i < 40; i++)); do
    kill -0 "$poker_pid" 2>/dev/null || break
    keys Escape 2>/dev/null
    sleep 0.5
done
if wait_exit "$poker_pid" 5; then
    [ "$exit_status" = 0 ] || fail "the round ended with status $exit_status"
else
    fail "Esc did not end the game within 20 s"
fi
poker_pid=""
expected="32 13 49 13 97 65 66 9 8 0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 0 68 0 72 0 83 27"
got=$(grep -v '^client' "$tmp/round.log" | tr '\n' ' ')
case "$got" in
"$expected "*) ;;
*) fail "key codes: got '$got', wanted '$expected' then more 27s" ;;
esac
for code in ${got#"$expected "}; do
    [ "$code" = 27 ] || { fail "after the first Esc only Esc was sent, got '$got'"; break; }
done
[ "$(cat "$settings" 2>/dev/null)" = "1000 750 0" ] ||
    fail "remembered '$(cat "$settings" 2>/dev/null)' after the round, wanted '1000 750 0'"

# --- Spoken play and presses. ----------------------------------------------
# With --speak-rate the game speaks through the Windows voice, or says once
# that there is none (Wine's speech API may have no voice) and plays on; the
# rate is remembered with the size.
poker_args=(--speak-rate 50)
start_poker "$tmp/press.log"
poker_args=()
wait_for 10 shows_title || fail "with --speak the title is not the headless one"
# Clicks on the picture's pixels, through the letterbox of the 1000x750 window.
click() {
    client
    xdotool mousemove --sync $((px + $1)) $((py + $2)) click 1
    sleep 0.5
}
click 320 240 # the title goes on
# On the main menu the wheel moves the arrow as the arrow keys do: a notch
# down is Down (two codes), a notch up is Up; the arrow is back on Start Game.
client
xdotool mousemove --sync $((px + 320)) $((py + 240)) click 5 click 4
sleep 0.5
click 300 40  # Start Game
keys 1 Return # the bet is typed
wait_for 15 shows_table || fail "presses did not lead to the table"
for ((i = 0; i < 40; i++)); do
    kill -0 "$poker_pid" 2>/dev/null || break
    keys Escape 2>/dev/null
    sleep 0.5
done
wait_exit "$poker_pid" 5 || fail "Esc did not end the spoken game"
poker_pid=""
got=$(grep -E '^(press|wheel)' "$tmp/press.log" | tr '\n' '|')
[ "$got" = "press 320 240 1|wheel 1 2|wheel -1 2|press 300 40 1|" ] || fail "presses: got '$got'"
if [ -s "$tmp/poker.err" ] && ! { [ "$(wc -l <"$tmp/poker.err")" = 1 ] &&
    tr -d '\r' <"$tmp/poker.err" |
        grep -Eq '^poker: (no speech: .*; playing on without it|No speech service: .*, or play on without speech)$'; }; then
    fail "with --speak stderr was: $(head -n 3 "$tmp/poker.err")"
fi
[ -s "$tmp/poker.err" ] && echo "note: $(tr -d '\r' <"$tmp/poker.err")"
[ "$(cat "$settings" 2>/dev/null)" = "1000 750 0 50" ] ||
    fail "with --speak-rate 50 it remembered '$(cat "$settings" 2>/dev/null)', wanted '1000 750 0 50'"

# --- Full screen remembered: it opens so, and closed in full screen it keeps
# the size it had outside.
echo "1000 750 1" >"$settings"
start_poker "$tmp/full.log"
wait_for 10 client_is 1280 1024 || fail "the remembered full screen was not used: client ${cw}x${ch}"
wait_for 10 shows_title || fail "opened in full screen the title is not the headless one"
"$tmp/close_window" "$window"
wait_exit "$poker_pid" 5 || fail "the close button did not end the game in full screen"
poker_pid=""
[ "$(cat "$settings" 2>/dev/null)" = "1000 750 1" ] ||
    fail "closed in full screen it remembered '$(cat "$settings" 2>/dev/null)', wanted '1000 750 1'"

# --- F4 with no flag: the voice is looked for only then (Wine's has none that
# speaks, which stderr then says), and speech on is remembered.
start_poker "$tmp/speech.log"
wait_for 10 shows_title || fail "the title is not the headless one before F4"
sleep 1
[ -s "$tmp/poker.err" ] && fail "before F4 stderr was: $(head -n 3 "$tmp/poker.err")"
keys F4
wait_for 10 test -s "$tmp/poker.err" || fail "F4 did not start the speech"
keys Escape
sleep 0.5
keys Escape
wait_exit "$poker_pid" 15 || fail "Esc did not end the game after F4"
poker_pid=""
grep -q 'speech=1' "$settings" || fail "F4 was not remembered: '$(cat "$settings" 2>/dev/null)'"

[ "$failures" = 0 ] && echo "windows window test passed"
[ "$failures" = 0 ]
