#!/usr/bin/env bash
# Real-window test: runs the game under its own Xvfb, plays into a round with
# real key presses, checks the table's pixels and the key codes, plays a round
# with mouse clicks and the wheel, and checks
# that Esc, SIGTERM and SIGINT end it and that without a display it says why.
# Usage: window_test.sh PATH/TO/poker      (exit 77 = skipped: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: window_test.sh PATH/TO/poker}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
window_test_start

# The window keeps its size here between runs; never the user's own file.
export XDG_CONFIG_HOME=$tmp/config
settings=$XDG_CONFIG_HOME/poker/window

# --- Without a display: one line on stderr, status 1. -----------------------
(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$poker" \
    >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err")
status=$?
[ "$status" = 1 ] || fail "without a display: exit status $status, wanted 1"
if [ "$(wc -l <"$tmp/nodisplay.err")" != 1 ] ||
    ! grep -q '^poker: cannot open a window: .' "$tmp/nodisplay.err"; then
    fail "without a display: stderr was: $(cat "$tmp/nodisplay.err")"
fi
[ -s "$tmp/nodisplay.out" ] && fail "without a display: stdout was not empty"

start_xvfb "$tmp"

# Starts the game in the temporary folder (saves land there); $1 = key log.
launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" env POKER_KEY_LOG="$1" "$poker" >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
start_poker() { start_with_window "$tmp/poker.out" launch_poker "$1"; }

# Takes a shot of the window and checks the table's pixels: white card boxes
# on the top row, red hatch on the bottom row. Coordinates are the game's
# 640x480; the picture sits in the window by the same letterbox rule.
check_table() {
    local geometry width height f w h x y
    geometry=$(xdotool getwindowgeometry --shell "$window") || return 1
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    f=$((width / 640 < height / 480 ? width / 640 : height / 480))
    if [ "$f" -ge 1 ]; then
        w=$((640 * f)) h=$((480 * f))
    elif [ $((width * 3)) -le $((height * 4)) ]; then
        w=$width h=$((width * 3 / 4))
    else
        w=$((height * 4 / 3)) h=$height
    fi
    x=$(((width - w) / 2)) y=$(((height - h) / 2))
    import -window "$window" "$tmp/shot.png" 2>/dev/null || return 1
    convert "$tmp/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -sample '640x480!' \
        -depth 8 -compress none ppm:- 2>/dev/null | awk -v report="$tmp/table.txt" '
        # Plain PPM: header tokens, then three numbers a pixel.
        {
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^#/) break
                if (header < 4) { header++; continue }
                v[n++] = $i
            }
        }
        function rgb(px, py,  k) { k = 3 * (py * 640 + px); return v[k] "," v[k+1] "," v[k+2] }
        function want(px, py, colour, what) {
            if (rgb(px, py) != colour) {
                print what " at " px "," py " is " rgb(px, py) ", wanted " colour > report
                bad++
            }
        }
        END {
            if (n != 640 * 480 * 3) { print "shot has " n " values" > report; exit 1 }
            white = "255,255,255"; black = "0,0,0"; red = "170,0,0"
            for (i = 1; i <= 5; i++) {
                cx = i * 100 - 60
                want(cx + 43, 55, white, "player card " i)
                want(cx + 43, 95, white, "player card " i)
                want(cx + 43, 140, white, "player card " i)
                want(cx, 15, white, "player card " i " top-left corner")
                want(cx + 85, 175, white, "player card " i " bottom-right corner")
                want(cx - 1, 95, black, "left of player card " i)
                want(cx + 86, 95, black, "right of player card " i)
                lit = 0; other = 0
                for (py = 230; py <= 390; py++)
                    for (px = cx; px <= cx + 85; px++) {
                        c = rgb(px, py)
                        if (c == red) lit++
                        else if (c != black) other++
                    }
                share = lit / (86 * 161)
                if (other > 0 || share < 0.2 || share > 0.6) {
                    print "dealer card " i ": " lit " red, " other " neither red nor black" > report
                    bad++
                }
            }
            exit bad > 0
        }'
}

# --- A real game: title, main menu, bet, the table. ---------------------------
start_poker "$tmp/keys.log"
geometry=$(xdotool getwindowgeometry --shell "$window")
grep -qx 'WIDTH=1280' <<<"$geometry" && grep -qx 'HEIGHT=960' <<<"$geometry" ||
    fail "a 1280x1024 desktop should give a 1280x960 window (scale 2), got: $(tr '\n' ' ' <<<"$geometry")"

# It may not be made smaller than the screen: the size hints say so (without
# a window manager nothing else would enforce them).
hints=$(xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null)
grep -q 'minimum size: 640 by 480' <<<"$hints" || fail "no 640x480 minimum size in the hints: $hints"

# Any key on the title, Enter = Start Game, bet $10.
keys space Return 1 Return
if ! wait_for 15 check_table; then
    fail "the table is not on screen: $(cat "$tmp/table.txt" 2>/dev/null | head -n 12)"
    cp "$tmp/shot.png" "${TMPDIR:-/tmp}/window_test_table.png" 2>/dev/null
fi

# Resized, the picture stays whole-factor scaled, centred on black.
xdotool windowsize --sync "$window" 800 500 2>/dev/null
wait_for 10 check_table || fail "in an 800x500 window: $(head -n 12 "$tmp/table.txt")"

# The hold phase ignores these, so each key's codes show up in the log
# without changing the screen; F1 and F10 are the window's own keys and
# type nothing (F10 twice: the trainer's band comes and goes again). Alt+Enter toggles full screen and back; with
# no window manager here, full screen is a borderless window over the whole
# display, and the whole picture still shows in it.
keys a shift+a Caps_Lock b Caps_Lock Tab BackSpace Up Down Left Right Home End \
    Prior Next Insert Delete F1 F10 F10 KP_Up KP_Delete alt+Return
window_is() {
    local g
    g=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)
    grep -qx "WIDTH=$1" <<<"$g" && grep -qx "HEIGHT=$2" <<<"$g"
}
wait_for 10 window_is 1280 1024 || fail "full screen did not cover the display: $(xdotool getwindowgeometry "$window")"
wait_for 10 check_table || fail "in full screen the table is not whole: $(head -n 12 "$tmp/table.txt")"
keys alt+Return
wait_for 10 window_is 800 500 || fail "leaving full screen did not give the old size back"
wait_for 10 check_table || fail "after full screen and back the table is gone: $(head -n 12 "$tmp/table.txt")"

# Esc ends the hold phase, then the banner, then leaves from the in-game menu.
exit_status=""
for ((i = 0; i < 40; i++)); do
    kill -0 "$poker_pid" 2>/dev/null || break
    keys Escape 2>/dev/null
    sleep 0.5
done
if wait_exit "$poker_pid" 5; then
    [ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
else
    fail "Esc did not end the game within 20 s"
fi
poker_pid=""

expected="32 13 49 13 97 65 66 9 8 0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 0 72 0 83 27"
got=$(tr '\n' ' ' <"$tmp/keys.log" 2>/dev/null)
case "$got" in
"$expected "*) ;;
*) fail "key codes: got '$got', wanted '$expected' then more 27s" ;;
esac
for code in ${got#"$expected "}; do
    if [ "$code" != 27 ]; then
        fail "after the first Esc only Esc was sent, got '$got'"
        break
    fi
done

# The size is remembered for the next run.
[ "$(cat "$settings" 2>/dev/null)" = "800 500 0" ] || fail "remembered '$(cat "$settings" 2>/dev/null)', wanted '800 500 0'"

# --- Presses: mouse clicks at scale 2 choose menu rows and hold cards; then
# through the letterbox of an 800x500 window.
# White pixels of the screen shot inside a box of the game's 640x480 (while
# the window is 1280x960 the picture fills it at twice the size).
white_in() {
    import -window "$window" "$tmp/press.png" 2>/dev/null || { echo 0; return; }
    convert "$tmp/press.png" -crop "$(($3 * 2))x$(($4 * 2))+$(($1 * 2))+$(($2 * 2))" +repage \
        -fill black +opaque white -colorspace gray -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
# Clicks the picture's pixel (x, y), the picture standing at (left, top) of
# the window at the given scale.
scale=2 left=0 top=0
click() {
    xdotool mousemove --window "$window" $((left + $1 * scale + scale / 2)) \
        $((top + $2 * scale + scale / 2)) click 1
    sleep 0.4
}
holding_shown() {
    [ "$(white_in "$1" 178 86 16)" -gt 20 ]
}
# At the default size again (1280x960 on this display), whatever the run before left.
rm -f "$settings"
start_poker "$tmp/press.log"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5
click 320 240                   # the title goes on
click 300 40                    # Start Game
keys 1 Return                   # the bet is typed
sleep 0.5
click 50 100                    # hold the first card
click 250 190                   # and the third, by its HOLDING line
wait_for 5 holding_shown 40 || fail "a click on card 1 did not hold it"
holding_shown 240 || fail "a click on card 3 did not hold it"
holding_shown 140 && fail "card 2 shows HOLDING without a click"
click 320 400                   # the dealer's side draws
sleep 3                         # the dealer's wait, then the banner
# The banner's centre copy runs through the colours while it waits for its
# key: once its yellow outline is up, shots of it a moment apart are not all
# the same picture.
banner_crop() {
    import -window "$window" "$tmp/banner.png" 2>/dev/null &&
        convert "$tmp/banner.png" -crop 400x60+440+200 +repage "$tmp/banner_crop.png" 2>/dev/null
}
banner_up() {
    banner_crop || return 1
    [ "$(convert "$tmp/banner_crop.png" -fill black +opaque '#FFFF55' -colorspace gray \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0)" -gt 200 ]
}
wait_for 15 banner_up || fail "no banner came: $(cp "$tmp/banner.png" "${TMPDIR:-/tmp}/window_test_banner.png" 2>&1)"
banner_sums=""
for shot in 1 2 3 4 5 6; do
    banner_crop && banner_sums+="$(convert "$tmp/banner_crop.png" -format '%#' info: 2>/dev/null)"$'\n'
    sleep 0.1
done
[ "$(grep -c . <<<"$banner_sums")" -ge 4 ] || fail "too few shots of the banner"
if [ "$(sort -u <<<"$banner_sums" | grep -c .)" -lt 2 ]; then
    cp "$tmp/banner.png" "${TMPDIR:-/tmp}/window_test_banner.png" 2>/dev/null
    fail "the banner stood still over $(grep -c . <<<"$banner_sums") shots"
fi
click 320 240                   # ends the banner
# An 800x500 window shows the picture at its own size, centred.
xdotool windowsize --sync "$window" 800 500 2>/dev/null
sleep 0.5
scale=1 left=80 top=10
xdotool click 5 click 5         # the wheel moves the arrow down two rows
sleep 0.4
click 300 170                   # row 4, Exit, near its foot: two more rows down, then Enter
click 320 240                   # "Goodbye!": made while its letters are drawn, it waits and ends the pause after them
if wait_exit "$poker_pid" 10; then
    [ "$exit_status" = 0 ] || fail "the press game ended with status $exit_status"
else
    fail "the press game did not end: $(tr '\n' ' ' <"$tmp/press.log")"
fi
poker_pid=""
expected="press 320 240 1|press 300 40 1|49|13|press 50 100 1|press 250 190 1|press 320 400 1|press 320 240 1|press 300 170 5|press 320 240 0|"
got=$(grep -v '^$' "$tmp/press.log" | tr '\n' '|')
[ "$got" = "$expected" ] || fail "presses: got '$got', wanted '$expected'"

# --- Signals end the game at once while it blocks on a key (title screen). ---
# The first run starts at the remembered size and goes full screen; the
# second starts in full screen, as the first was left.
for signal in TERM INT; do
    start_poker /dev/null
    sleep 0.5
    if [ "$signal" = TERM ]; then
        window_is 800 500 || fail "the remembered size was not used: $(xdotool getwindowgeometry "$window")"
        keys alt+Return
        wait_for 10 window_is 1280 1024 || fail "no full screen at the second start"
    else
        window_is 1280 1024 || fail "the remembered full screen was not used: $(xdotool getwindowgeometry "$window")"
    fi
    kill -s "$signal" "$poker_pid"
    if wait_exit "$poker_pid" 5; then
        [ "$exit_status" = 0 ] || fail "SIG$signal: exit status $exit_status, wanted 0"
    else
        fail "SIG$signal did not end the game within 5 s"
    fi
    poker_pid=""
done

[ "$(cat "$settings" 2>/dev/null)" = "800 500 1" ] ||
    fail "after full screen remembered '$(cat "$settings" 2>/dev/null)', wanted '800 500 1'"

# A damaged or too small settings file is not used: the default size again.
for bad in "300 200 0" "garbage" "800 500 7"; do
    echo "$bad" >"$settings"
    start_poker /dev/null
    sleep 0.3
    window_is 1280 960 || fail "settings '$bad' were used: $(xdotool getwindowgeometry "$window")"
    kill -s TERM "$poker_pid"
    wait_exit "$poker_pid" 5 || fail "SIGTERM did not end the game"
    poker_pid=""
done

[ "$failures" = 0 ] && echo "window test passed"
[ "$failures" = 0 ]
