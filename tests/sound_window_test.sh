#!/usr/bin/env bash
# The sound cues in the real window: SDL's disk audio driver writes what the
# window plays into a file, and the cues of a round are found in it, in order,
# each by its waveform; off by default (no device opened), on with F12, the
# volume with Shift+F12 and Ctrl+F12, and both remembered for the next run.
# With the cues on, the window shows the headless runner's title pixel for pixel.
# Usage: sound_window_test.sh PATH/TO/poker PATH/TO/cue_scan PATH/TO/poker-headless
#        (exit 77 = skipped)
set -u
usage="usage: sound_window_test.sh PATH/TO/poker PATH/TO/cue_scan PATH/TO/poker-headless"
poker=$(realpath "${1:?$usage}")
scan=$(realpath "${2:?$usage}")
headless=$(realpath "${3:?$usage}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
window_test_start libasound.so libpulse.so
for tool in import convert compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool (imagemagick) is not installed"; exit 77; }
done
mkdir "$tmp/ref"
"$headless" --shots "$tmp/ref" --seed 1 >/dev/null || die "the headless runner failed"
start_xvfb "$tmp"
export XDG_CONFIG_HOME=$tmp/config
settings=$XDG_CONFIG_HOME/poker/window

launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" env SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$tmp/$1" "$poker" >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}
start_poker() { start_with_window "$tmp/poker.err" launch_poker "$1"; }
close_poker() {
    kill -TERM "$poker_pid"
    wait_exit "$poker_pid" 10 || fail "the game did not end on SIGTERM"
    poker_pid=""
}
# The cues found in the file $1 at the volumes $2..., one "NAME VOLUME" a line, joined by ' '.
cues_in() {
    local file=$1
    shift
    "$scan" "$file" 44100 "$@" | tr '\n' ' ' | sed 's/ $//'
}

# --- Off by default: a round plays no sound and opens no device. -------------
start_poker off.raw
keys space Return 1 Return 1 Return
sleep 3
close_poker
[ -e "$tmp/off.raw" ] && fail "with the cues off a sound device was opened"

# --- On: a round's cues in order. --------------------------------------------
start_poker round.raw
keys F12
wait_for 5 test -e "$tmp/round.raw" || fail "F12 opened no sound device"
# The title as the game draws it, at twice the size: the cues touch no pixel.
xdotool windowsize --sync "$window" 1280 960
sleep 0.5
title_shown() {
    import -window "$window" "$tmp/shot.png" 2>/dev/null &&
        convert "$tmp/ref/final.png" -scale '1280x960!' "$tmp/want.png" &&
        [ "$(compare -metric AE "$tmp/shot.png" "$tmp/want.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]
}
wait_for 5 title_shown || fail "with the cues on the title is not the headless one"
keys space Return 1 Return
sleep 0.5
keys 1 1 2
sleep 0.5
keys Return
# The dealer's wait (2 s), its draw and the result.
sleep 3.5
keys ctrl+F12
sleep 1
close_poker
found=$(cues_in "$tmp/round.raw" 60 50)
echo "round: $found"
want='^deal 60 hold 60 release 60 hold 60 draw 60 dealer_draw 60 (win|lose|tie) 60 hold 50$'
[[ $found =~ $want ]] || fail "the round's cues: '$found'"
grep -qE '(^| )sound=1( |$)' "$settings" || fail "cues on not remembered: $(cat "$settings")"
grep -qE '(^| )volume=50( |$)' "$settings" || fail "volume 50 not remembered: $(cat "$settings")"

# --- Remembered: the next run starts with them on, at 50. ---------------------
start_poker again.raw
wait_for 5 test -e "$tmp/again.raw" || fail "the remembered cues opened no device"
keys shift+F12
sleep 1
keys F12
sleep 0.5
close_poker
found=$(cues_in "$tmp/again.raw" 50 60)
[ "$found" = "hold 60" ] || fail "after Shift+F12 from a remembered 50: '$found'"
grep -qE '(^| )sound=1( |$)' "$settings" && fail "cues off not remembered: $(cat "$settings")"
grep -qE '(^| )volume=60( |$)' "$settings" && fail "the default volume written: $(cat "$settings")"
grep -q 'no sound' "$tmp/poker.err" && fail "stderr: $(cat "$tmp/poker.err")"

[ "$failures" = 0 ] || exit 1
echo "PASS"
