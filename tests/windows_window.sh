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
for tool in Xvfb xdotool xwininfo import compare cc x86_64-w64-mingw32-gcc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=windows_support.sh
. "$(dirname "$0")/windows_support.sh"
# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

wine_window_test_start "$prefix"

# What a window manager's close button sends (no window manager runs here).
cc -O2 -Wall -Wextra "$(dirname "$0")/windows_close.c" -lX11 -o "$tmp/close_window" ||
    die "cannot build the close helper"

# The window keeps its size under %APPDATA%\Poker, in the prefix: never the user's.
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n1)
[ -n "$appdata" ] || die "no AppData/Roaming in $WINEPREFIX"
settings=$appdata/Poker/window
rm -f "$settings"

# The expected title and bet screen: the headless runner's screenshots.
mkdir -p "$tmp/shots" "$tmp/saves"
echo '<shot:title> x <enter> <shot:bet>' >"$tmp/title.keys"
(cd "$tmp/saves" && wine "$dir/poker-headless.exe" --seed 1 --keys "$tmp/title.keys" \
    --shots "$tmp/shots" >/dev/null 2>&1)
[ -f "$tmp/shots/title.png" ] && [ -f "$tmp/shots/bet.png" ] ||
    die "the headless runner made no title.png or bet.png"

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
# The client area's place and size, and the picture's place in it, as the
# window last drew itself whole.
client() {
    local _w _m
    read -r _ cx cy cw ch _w _ _ _ _ _m _ _ lx ly lw lh < <(grep '^client' "$log" | tail -n1)
}
client_is() {
    client
    [ "$cw" = "$1" ] && [ "$ch" = "$2" ]
}
# The picture where the window says it put it, back at 640x480; in the sharp
# look at a whole factor, by the letterbox rule, too.
shot_picture() {
    client
    px=$((cx + lx)) py=$((cy + ly)) pw=$lw ph=$lh
    if [ "${2:-sharp}" = sharp ]; then
        local f=$((cw / 640 < ch / 480 ? cw / 640 : ch / 480))
        [ "$pw" = $((640 * f)) ] && [ "$ph" = $((480 * f)) ] || return 1
    fi
    import -window root "$tmp/root.png" 2>/dev/null || return 1
    convert "$tmp/root.png" -crop "${pw}x${ph}+${px}+${py}" +repage -sample '640x480!' \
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
# The process goes with its window, not a second or two later.
if wait_exit "$poker_pid" 2; then
    [ "$exit_status" = 0 ] || fail "the close button: exit status $exit_status, wanted 0"
    echo "process gone $(($(now_ms) - started)) ms after the close button"
else
    fail "the close button did not end the game within 2 s"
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
# changing the screen. The function keys are the window's and send none.
keys a shift+a Caps_Lock b Caps_Lock Tab BackSpace Up Down Left Right Home End \
    Prior Next Insert Delete F1 F2 F10 F10 KP_Up KP_Delete alt+Return
wait_for 10 client_is 1280 1024 || fail "no full screen during the round"
wait_for 10 shows_table || fail "in full screen the table is not whole"
keys alt+Return
wait_for 10 client_is 1000 750 || fail "full screen left: client ${cw}x${ch}, wanted 1000x750"
grep '^client' "$log" | tail -n1 | grep -q ' maximised 0 ' || fail "a window never maximised says it is"
# The window's own keys as the shared table has them (every toggle twice, so
# it ends as it began); Ctrl+F5 and Alt+F3 are no one's and do nothing.
keys F4 F4 shift+F4 shift+F4 shift+F4 F5 F6 F7 F8 F9 shift+F9 F10 F10 shift+F10 \
    shift+F11 shift+F11 F12 F12 shift+F12 ctrl+F12 Control_L ctrl+F5 alt+F3 F11
wait_for 10 client_is 1280 1024 || fail "F11 did not go to full screen"
keys F11
wait_for 10 client_is 1000 750 || fail "F11 again did not give the window back: client ${cw}x${ch}"
wait_for 10 shows_table || fail "after the window's keys the table is not whole"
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
expected="32 13 49 13 97 65 66 9 8 0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 0 72 0 83 27"
got=$(grep -v -e '^client' -e '^command' -e '^key ' "$tmp/round.log" | tr '\n' ' ')
case "$got" in
"$expected "*) ;;
*) fail "key codes: got '$got', wanted '$expected' then more 27s" ;;
esac
for code in ${got#"$expected "}; do
    [ "$code" = 27 ] || { fail "after the first Esc only Esc was sent, got '$got'"; break; }
done
commands=$(sed -n 's/^command //p' "$tmp/round.log" | tr '\n' '|')
want="F1|F2|F10|F10|Alt+Enter or F11|Alt+Enter or F11|F4|F4|Shift+F4|Shift+F4|Shift+F4|F5|F6|F7|F8|F9|Shift+F9|"
want+="F10|F10|Shift+F10|Shift+F11|Shift+F11|F12|F12|Shift+F12|Ctrl+F12|Ctrl|Alt+Enter or F11|Alt+Enter or F11|"
[ "$commands" = "$want" ] || fail "the window's keys: got '$commands', wanted '$want'"
[ "$(head -n1 "$settings" 2>/dev/null)" = "1000 750 0" ] ||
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
    xdotool mousemove --sync $((cx + lx + $1)) $((cy + ly + $2)) click 1
    sleep 0.5
}
click 320 240 # the title goes on
# On the main menu the wheel moves the arrow as the arrow keys do: a notch
# down is Down (two codes), a notch up is Up; the arrow is back on Start Game.
client
xdotool mousemove --sync $((cx + lx + 320)) $((cy + ly + 240)) click 5 click 4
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

# --- Maximised, remembered: it opens so, and keeps its own size for after.
printf '1000 750 0\nmaximised=1\n' >"$settings"
# (With no window manager Wine leaves a maximised window at its size: the
# state is what can be seen here.)
start_poker "$tmp/maximised.log"
grep '^client' "$tmp/maximised.log" | tail -n1 | grep -q ' maximised 1 ' ||
    fail "the remembered maximised window opened as: $(grep '^client' "$tmp/maximised.log" | tail -n1)"
wait_for 10 shows_title || fail "maximised, the title is not the headless one"
"$tmp/close_window" "$window"
wait_exit "$poker_pid" 5 || fail "the close button did not end the maximised game"
poker_pid=""
[ "$(tr '\n' '|' <"$settings" 2>/dev/null)" = "1000 750 0|maximised=1|" ] ||
    fail "closed maximised it remembered '$(tr '\n' '|' <"$settings" 2>/dev/null)'"

# --- The looks: F3 goes sharp, smooth, scan lines and round again. ---------
picture_is() {
    client
    [ "$lx $ly $lw $lh" = "$*" ]
}
# The picture as the window shows it, at its own size.
crop_picture() {
    client
    import -window root "$tmp/root.png" 2>/dev/null &&
        convert "$tmp/root.png" -crop "${lw}x${lh}+$((cx + lx))+$((cy + ly))" +repage "$1"
}
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/'; }
echo "1000 750 0" >"$settings"
start_poker "$tmp/looks.log"
wait_for 10 shows_title || fail "before F3 the title is not the headless one"
# Smooth fills the window at 4:3, blended: nearer the headless title scaled
# up with blending than to it scaled up pixel by pixel, and not equal to that.
keys F3
wait_for 10 picture_is 0 0 1000 750 || fail "smooth: the picture at $lx,$ly ${lw}x${lh}"
sleep 0.5
crop_picture "$tmp/smooth.png"
convert "$tmp/shots/title.png" -filter Triangle -resize '1000x750!' "$tmp/blended.png"
convert "$tmp/shots/title.png" -sample '1000x750!' "$tmp/nearest.png"
blended=$(rmse "$tmp/smooth.png" "$tmp/blended.png")
nearest=$(rmse "$tmp/smooth.png" "$tmp/nearest.png")
awk -v b="$blended" -v n="$nearest" 'BEGIN { exit !(b < n && n > 0) }' ||
    fail "smooth is not blended: off a blended scaling by $blended, off a plain one by $nearest"
# Scan lines need two window rows a picture row: at 1000x750 the picture is
# sharp and the note line says so, in its yellow.
keys F3
wait_for 10 shows_title || fail "scan lines without room: the picture is not the sharp title"
yellow=$(convert "$tmp/root.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -fill black \
    +opaque '#FFFF55' -format '%[fx:mean*w*h]' info: 2>/dev/null)
awk -v y="${yellow:-0}" 'BEGIN { exit !(y > 50) }' || fail "no note says scan lines need room"
# In full screen (twice the size) each picture row is two rows: the first as
# sharp draws it, the second darker.
keys alt+Return
wait_for 10 picture_is 0 32 1280 960 || fail "scan lines in full screen: picture at $lx,$ly ${lw}x${lh}"
sleep 0.5
crop_picture "$tmp/lines.png"
checked=0
for ((y = 0; y < 480 && checked < 6; y += 7)); do
    [ "$(convert "$tmp/shots/title.png" -crop "640x1+0+$y" +repage -format '%[fx:mean>0.02]' info:)" = 1 ] ||
        continue
    convert "$tmp/shots/title.png" -crop "640x1+0+$y" +repage -sample '1280x1!' "$tmp/row.png"
    convert "$tmp/lines.png" -crop "1280x1+0+$((2 * y))" +repage "$tmp/upper.png"
    convert "$tmp/lines.png" -crop "1280x1+0+$((2 * y + 1))" +repage "$tmp/lower.png"
    [ "$(compare -metric AE "$tmp/upper.png" "$tmp/row.png" null: 2>&1)" = 0 ] ||
        fail "scan lines: window row $((2 * y)) is not picture row $y"
    lower=$(convert "$tmp/lower.png" -format '%[fx:mean]' info:)
    upper=$(convert "$tmp/upper.png" -format '%[fx:mean]' info:)
    awk -v l="$lower" -v u="$upper" 'BEGIN { exit !(l < u) }' ||
        fail "scan lines: window row $((2 * y + 1)) is not darker than the row above"
    checked=$((checked + 1))
done
[ "$checked" = 6 ] || fail "scan lines: only $checked rows of the title to check"
keys F3
wait_for 10 shows_title || fail "F3 after scan lines is not sharp again"
keys alt+Return
wait_for 10 client_is 1000 750 || fail "full screen left: client ${cw}x${ch}"
grep -q '^look=' "$settings" 2>/dev/null && fail "a look went round to sharp but is kept as $(cat "$settings")"

# --- The key bar comes after a click, on the screens that take typing. ------
grep -q '^key ' "$tmp/looks.log" && fail "a key bar before any click"
click 320 240 # the title goes on; the main menu takes no typing: no bar
keys Return   # Start Game: the bet screen
bar_key() {
    kx=""
    read -r _ kx ky kw kh _ < <(grep -E "^key [0-9]+ [0-9]+ [0-9]+ [0-9]+ $1\$" "$log" | tail -n1)
    [ -n "${kx:-}" ]
}
if wait_for 10 bar_key Enter; then
    for label in 1 0 Bksp Esc Look "Say again" "Full screen"; do
        bar_key "$label" || fail "the bet screen's bar has no '$label' key"
    done
    [ "$kw" -ge 24 ] && [ "$kh" -ge 24 ] || fail "bar keys of ${kw}x${kh}, under 24x24"
    wait_for 10 eval 'shot_picture "$tmp/bet.png" && [ "$(compare -metric AE "$tmp/bet.png" "$tmp/shots/bet.png" null: 2>&1)" = 0 ]' ||
        fail "with the bar the bet screen is not the headless one"
    : >"$tmp/bar.mark"
    for label in 1 Enter; do
        bar_key "$label"
        xdotool mousemove --sync $((cx + kx + kw / 2)) $((cy + ky + kh / 2)) click 1
        sleep 0.5
    done
    wait_for 15 shows_table || fail "the bar's 1 and Enter did not bet"
    got=$(sed -n '/^press 320 240/,$p' "$tmp/looks.log" | grep -E '^[0-9]+$' | tr '\n' ' ')
    [ "$got" = "13 49 13 " ] || fail "the bar typed '$got', wanted Enter (the key), 1, Enter"
else
    fail "no key bar on the bet screen after a click"
fi
"$tmp/close_window" "$window"
wait_exit "$poker_pid" 5 || fail "the close button did not end the game after the bar"
poker_pid=""

# --- At 640x480 the first click grows the window by the bar, so the picture
# keeps its scale above it.
echo "640 480 0" >"$settings"
start_poker "$tmp/grow.log"
click 320 240
keys Return
if wait_for 10 bar_key Enter; then
    client
    [ "$cw" = 640 ] && [ "$ch" -gt 480 ] || fail "the window did not grow for the bar: ${cw}x${ch}"
    [ "$lx $ly $lw $lh" = "0 0 640 480" ] || fail "with the bar the picture is at $lx,$ly ${lw}x${lh}"
    [ "$ky" -ge 480 ] || fail "the bar's keys at y $ky, over the picture"
else
    fail "no key bar at 640x480 after a click"
fi
"$tmp/close_window" "$window"
wait_exit "$poker_pid" 5 || fail "the close button did not end the grown window"
poker_pid=""

# --- A start-up error as a player meets it (started from the Start menu or
# Explorer: no console, no stderr) is shown in a message box until OK; with
# stderr redirected (a script) it goes there and the program ends at once.
x86_64-w64-mingw32-gcc -municode -O2 -Wall -Wextra "$(dirname "$0")/windows_launch.c" \
    -o "$tmp/launch.exe" || die "cannot build the launcher"
: >"$tmp/message.log"
(cd "$tmp/saves" && exec env POKER_KEY_LOG="$(winepath -w "$tmp/message.log" 2>/dev/null)" \
    wine "$tmp/launch.exe" "$(winepath -w "$dir/poker.exe")" --no-such-flag >/dev/null 2>&1) &
poker_pid=$!
if wait_for 15 find_window; then
    grep -qx "message poker: unknown argument '--no-such-flag'" "$tmp/message.log" ||
        fail "the message box said: $(cat "$tmp/message.log")"
    sleep 1
    kill -0 "$poker_pid" 2>/dev/null || fail "the program ended before OK was pressed"
    keys Return
    if wait_exit "$poker_pid" 5; then
        [ "$exit_status" = 2 ] || fail "after the message box: status $exit_status, wanted 2"
    else
        fail "OK in the message box did not end the program"
    fi
else
    fail "no message box for a bad flag: $(cat "$tmp/message.log")"
fi
poker_pid=""
(cd "$tmp/saves" && wine "$dir/poker.exe" --no-such-flag >"$tmp/flag.out" 2>"$tmp/flag.err")
status=$?
[ "$status" = 2 ] || fail "a bad flag with stderr redirected: status $status, wanted 2"
tr -d '\r' <"$tmp/flag.err" | grep -qx "poker: unknown argument '--no-such-flag'" ||
    fail "a bad flag with stderr redirected said: $(cat "$tmp/flag.err")"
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
