#!/usr/bin/env bash
# CPU use of the game window under Xvfb, in CPU seconds per wall second (all
# threads, in nanoseconds from /proc/PID/task/*/schedstat), of the game alone and of the game and the X
# server together: waiting for a key, busy-waiting on the clock (the dealer's
# two-second wait), the flashing result banner, a menu and the broke screen;
# also the start-up time to the title screen and peak memory.
# Usage: bench_window_cpu.sh [PATH/TO/poker] [--accelerated] [--screen WxH] [--window WxH] [--look L]
#   --accelerated  put the window surface on an OpenGL texture instead, to
#                  compare (without a GPU that is Mesa llvmpipe)
#   --screen WxH   the X screen's size (default 1280x1024: the window opens at
#                  twice the size; 800x600 gives a 640x480 window)
#   --window WxH   resize the window at the start, as full screen on a screen of
#                  that size would (Xvfb has no window manager to do that)
#   --look L       sharp (the default), smooth or scan_lines: the look F3 picks
set -euo pipefail
cd "$(dirname "$0")/.."
poker=build/poker
accelerated=0
screen=1280x1024
resize=""
look=sharp
while [ $# -gt 0 ]; do
    case "$1" in
    --accelerated) accelerated=1 ;;
    --window) resize=$2; shift ;;
    --screen) screen=$2; shift ;;
    --look) look=$2; shift ;;
    *) poker=$1 ;;
    esac
    shift
done
poker=$(realpath "$poker")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "bench_window_cpu: $tool is not installed" >&2; exit 1; }
done

tmp=$(mktemp -d)
# Measured at the default window size, whatever a player's last run left.
export XDG_CONFIG_HOME=$tmp/config
xvfb_pid=""
poker_pid=""
cleanup() {
    [ -z "$poker_pid" ] || kill "$poker_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 15 test -s "$tmp/display" || { echo "bench_window_cpu: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
unset WAYLAND_DISPLAY

if [ "$accelerated" = 1 ]; then
    export SDL_FRAMEBUFFER_ACCELERATION=1
    echo "presenting: window surface on an OpenGL texture (SDL_FRAMEBUFFER_ACCELERATION=1)"
else
    echo "presenting: the game's default (X11: window surface in shared memory)"
fi

# A saved game whose money fails the load check: loading it leads straight
# to the broke screen, which the cards alone would reach only by chance.
printf '0\r\n' >"$tmp/master.sve"
printf 'Bench\r\n0\r\n105\r\n' >"$tmp/game0.sve"

started_ns=$(date +%s%N)
(cd "$tmp" && POKER_READY_LOG="$tmp/ready" exec "$poker" >"$tmp/poker.out" 2>&1) &
poker_pid=$!
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
window=""
wait_for 15 find_window || { echo "bench_window_cpu: no window" >&2; exit 1; }
keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }

# Nanoseconds on a CPU of all a process's threads: the clock ticks of
# /proc/PID/stat count in 10 ms steps, as much as a whole sample of the banner.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'; }

# Adds the CPU ticks of the game, of the X server, and the wall milliseconds of
# one sample of $1 seconds to the totals named $2_game, $2_x and $2_ms.
sample() {
    local t0 c0 x0 t1 c1 x1
    t0=$(now_ms) c0=$(cpu_ns "$poker_pid") x0=$(cpu_ns "$xvfb_pid")
    sleep "$1"
    t1=$(now_ms) c1=$(cpu_ns "$poker_pid") x1=$(cpu_ns "$xvfb_pid")
    eval "$2_game=\$((${2}_game + c1 - c0)) $2_x=\$((${2}_x + x1 - x0)) $2_ms=\$((${2}_ms + t1 - t0))"
}

# The figures of one phase: the game, and the game with the X server.
report() {
    local game x ms
    eval "game=\$${2}_game x=\$${2}_x ms=\$${2}_ms"
    awk -v what="$1" -v game="$game" -v x="$x" -v ms="$ms" -v goal="${3:-}" 'BEGIN {
        wall = ms / 1000
        printf "%-46s game %6.3f%%, game + X server %6.3f%% of one core over %.0f s%s\n", what,
            100 * game / 1e9 / wall, 100 * (game + x) / 1e9 / wall, wall, goal == "" ? "" : " (goal <= " goal "%)"
    }'
}

sleep 1
if [ -n "$resize" ]; then
    xdotool windowsize "$window" "${resize%x*}" "${resize#*x}"
    sleep 1
fi
# F3 goes sharp, smooth, scan lines.
case "$look" in
sharp) ;;
smooth) keys F3 ;;
scan_lines) keys F3 F3 ;;
*) echo "bench_window_cpu: unknown look '$look'" >&2; exit 1 ;;
esac
sleep 0.5
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
key_game=0 key_x=0 key_ms=0
sample 5 key
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$poker_pid/status")

# Title, main menu's Start Game, a $10 bet: the hold phase of a round.
keys space Return 1 Return
sleep 1
clock_game=0 clock_x=0 clock_ms=0 banner_game=0 banner_x=0 banner_ms=0
for round in 1 2 3; do
    # Enter draws at once; the dealer's wait then runs for just over 2 s.
    keys Return
    sleep 0.3
    sample 1.5 clock
    sleep 0.7
    # The banner draws without pause and polls the keys: one pass a frame.
    sample 4 banner
    # End the banner, Continue in the in-game menu, bet $10 again.
    [ "$round" = 3 ] || { keys Escape Return 1 Return; sleep 1; }
done

# End the last banner: the in-game menu waits for a key.
keys Escape
sleep 1
menu_game=0 menu_x=0 menu_ms=0
sample 3 menu
# Load Game, slot 0: "CHEATER!", "GAME LOADED!", then the broke screen.
keys Down Return
sleep 0.5
keys Return
sleep 2.5
keys space
sleep 2.5
keys space
sleep 0.5
broke_game=0 broke_x=0 broke_ms=0
sample 10 broke
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$poker_pid/status")
keys space
sleep 0.5

ready_ns=$(cat "$tmp/ready" 2>/dev/null || echo "$started_ns")
awk -v a="$started_ns" -v b="$ready_ns" 'BEGIN { printf "start-up to the title screen waiting: %.0f ms\n", (b - a) / 1e6 }'
echo "peak resident size: $peak_kb KB"
echo "threads while waiting: $threads"
echo "window: $size on a $screen screen, look: $look"
report "waiting for a key (title screen)" key
report "busy-waiting on the clock (the dealer's wait)" clock
report "flashing banner (no pause between draws)" banner 1.5
report "waiting for a key (in-game menu)" menu
report "broke screen (no pause between draws)" broke 2

# The main menu: Esc says goodbye.
keys Escape Escape
wait_for 10 eval "! kill -0 $poker_pid 2>/dev/null" || echo "bench_window_cpu: the game did not end" >&2
