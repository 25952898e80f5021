#!/usr/bin/env bash
# The window's looks under Xvfb, each shot checked against the headless
# runner's picture of the same title screen: sharp is that picture pixel for
# pixel at a whole factor, smooth fills the window at 4:3, scan lines are
# the sharp picture with every other row dark; F3 cycles them without the
# game seeing a key, and the look chosen is there again at the next start;
# Shift+F3 maps the colours for contrast, and is remembered too.
# Usage: window_looks_test.sh PATH/TO/poker PATH/TO/poker-headless   (exit 77: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: window_looks_test.sh POKER POKER-HEADLESS}")
headless=$(realpath "${2:?usage: window_looks_test.sh POKER POKER-HEADLESS}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
window_test_start
for tool in import convert compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool (imagemagick) is not installed"; exit 77; }
done
export XDG_CONFIG_HOME=$tmp/config
settings=$XDG_CONFIG_HOME/poker/window

# The title screen as the game draws it, and where its white card lies.
mkdir "$tmp/ref"
"$headless" --shots "$tmp/ref" --seed 1 >/dev/null || die "the headless runner failed"
ref=$tmp/ref/final.png
card=$(convert "$ref" -colorspace gray -threshold 75% -format '%@' info:)
[ "$card" = "86x161+277+157" ] || die "the title's card is not where the test expects it: $card"

start_xvfb "$tmp"
launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" env POKER_KEY_LOG="$tmp/keys.log" "$poker" >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
stop_poker() {
    kill -s TERM "$poker_pid"
    wait_exit "$poker_pid" 5 || fail "SIGTERM did not end the game"
    poker_pid=""
}
size_is() {
    local g
    g=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)
    grep -qx "WIDTH=$1" <<<"$g" && grep -qx "HEIGHT=$2" <<<"$g"
}
resize() {
    xdotool windowsize --sync "$window" "$1" "$2" 2>/dev/null
    wait_for 10 size_is "$1" "$2" || fail "the window did not take the size $1x$2"
    sleep 0.5
}
f3() {
    xdotool windowfocus --sync "$window" key F3
    sleep 0.5
}
shot() { import -window "$window" "$tmp/shot.png" 2>/dev/null; }
# Pixels (out of all) that differ between two images, beyond a fuzz.
differ() { compare -metric AE -fuzz "${3:-0}" "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Sharp at a whole factor f inside a window W x H: the picture is the
# headless one scaled by repeating pixels, centred on black.
sharp_is_right() {
    local w=$1 h=$2 f=$3 pw ph
    pw=$((640 * f)) ph=$((480 * f))
    shot || return 1
    convert "$ref" -scale "${pw}x${ph}!" -background black -gravity center \
        -extent "${w}x${h}" "$tmp/want.png"
    [ "$(differ "$tmp/shot.png" "$tmp/want.png")" = 0 ]
}
# Scan lines at factor 2: even rows as sharp, odd rows a quarter as bright
# (the mask picks the darkened copy where it is white)
# (the fuzz covers rounding a quarter of 85 or 170).
scan_lines_are_right() {
    local w=$1 h=$2 pw=1280 ph=960
    shot || return 1
    convert -size 1x2 xc:black -fill white -draw 'point 0,1' -write mpr:rows +delete \
        "$ref" -scale "${pw}x${ph}!" \( +clone -evaluate divide 4 \) \
        \( -size "${pw}x${ph}" tile:mpr:rows \) -composite \
        -background black -gravity center -extent "${w}x${h}" "$tmp/want.png"
    [ "$(differ "$tmp/shot.png" "$tmp/want.png" 1%)" = 0 ]
}
# Smooth in a window W x H: the largest 4:3 rectangle, centred; the card's
# white box where that scale puts it (within a pixel or two of blending), and
# the whole close to the headless picture resized to that rectangle.
smooth_is_right() {
    local w=$1 h=$2 pw ph x0 y0 box bw bh bx by
    if [ $((w * 3)) -le $((h * 4)) ]; then pw=$w ph=$((w * 3 / 4)); else ph=$h pw=$((h * 4 / 3)); fi
    x0=$(((w - pw) / 2)) y0=$(((h - ph) / 2))
    shot || return 1
    box=$(convert "$tmp/shot.png" -colorspace gray -threshold 50% -format '%@' info:)
    IFS='x+' read -r bw bh bx by <<<"$box"
    near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
    if ! near "$bx" $((x0 + 277 * pw / 640)) || ! near "$by" $((y0 + 157 * ph / 480)) ||
        ! near "$bw" $((86 * pw / 640)) || ! near "$bh" $((161 * ph / 480)); then
        echo "smooth ${w}x${h}: the card is at $box" >"$tmp/why"
        return 1
    fi
    convert "$ref" -filter triangle -resize "${pw}x${ph}!" -background black -gravity center \
        -extent "${w}x${h}" "$tmp/want.png"
    local rmse
    rmse=$(compare -metric RMSE "$tmp/shot.png" "$tmp/want.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    echo "smooth ${w}x${h}: RMSE $rmse" >"$tmp/why"
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.04) }'
}
keep_shot() { cp "$tmp/shot.png" "${TMPDIR:-/tmp}/window_looks_$1.png" 2>/dev/null; }

# --- One run: sharp by default, then F3 to smooth and to scan lines. --------
start_with_window "$tmp/poker.out" launch_poker
size_is 1280 960 || fail "the window did not open at 1280x960"
wait_for 10 sharp_is_right 1280 960 2 || { keep_shot sharp2; fail "sharp at 1280x960 is not the picture at twice the size"; }
resize 1000 700
wait_for 10 sharp_is_right 1000 700 1 || { keep_shot sharp1; fail "sharp at 1000x700 is not the picture, centred"; }
f3
wait_for 10 smooth_is_right 1000 700 || { keep_shot smooth; fail "$(cat "$tmp/why")"; }
resize 1280 960
wait_for 10 smooth_is_right 1280 960 || { keep_shot smooth2; fail "$(cat "$tmp/why")"; }
f3
wait_for 10 scan_lines_are_right 1280 960 || { keep_shot scan; fail "scan lines at 1280x960 are not the picture with dark rows between"; }
stop_poker
[ "$(cat "$settings" 2>/dev/null)" = "1280 960 0 scan_lines" ] ||
    fail "remembered '$(cat "$settings" 2>/dev/null)', wanted '1280 960 0 scan_lines'"
# The game saw none of it: F3 would have sent 0 61, and the title would have gone on.
[ -s "$tmp/keys.log" ] && fail "F3 reached the game: $(tr '\n' ' ' <"$tmp/keys.log")"

# --- The next start: scan lines again; F3 goes round to sharp. -------------
start_with_window "$tmp/poker.out" launch_poker
wait_for 10 scan_lines_are_right 1280 960 || { keep_shot scan_again; fail "the remembered scan lines were not used"; }
f3
wait_for 10 sharp_is_right 1280 960 2 || { keep_shot sharp_again; fail "F3 after scan lines did not come back to sharp"; }
# Shift+F3: high contrast. The title's red (170,0,0: 2.7:1 on black) is shown
# as (235,0,0), 4.5:1; black and white stay; the game sees no key.
high_contrast_is_right() {
    shot || return 1
    convert "$ref" -scale "1280x960!" -fill '#EB0000' -opaque '#AA0000' "$tmp/want.png"
    [ "$(differ "$tmp/shot.png" "$tmp/want.png")" = 0 ]
}
xdotool windowfocus --sync "$window" key shift+F3
wait_for 10 high_contrast_is_right || { keep_shot contrast; fail "Shift+F3 did not map the title's red for contrast"; }
stop_poker
[ "$(cat "$settings" 2>/dev/null)" = "1280 960 0
contrast=1" ] ||
    fail "remembered '$(cat "$settings" 2>/dev/null)', wanted '1280 960 0' and 'contrast=1'"
[ -s "$tmp/keys.log" ] && fail "Shift+F3 reached the game: $(tr '\n' ' ' <"$tmp/keys.log")"

# A file from before the looks (three fields) still gives its size; an
# unknown look is sharp.
for old in "1000 700 0" "1000 700 0 sepia"; do
    echo "$old" >"$settings"
    start_with_window "$tmp/poker.out" launch_poker
    size_is 1000 700 || fail "settings '$old': the size was not used"
    wait_for 10 sharp_is_right 1000 700 1 || fail "settings '$old': not sharp"
    stop_poker
done

[ "$failures" = 0 ] && echo "window looks test passed"
[ "$failures" = 0 ]
