#!/usr/bin/env bash
# CPU use of the Windows window (poker.exe) under Wine and Xvfb, in percent of
# one core, of the game alone and of the game with Wine's server and the X
# server: waiting for a key, busy-waiting on the clock (the dealer's wait) and
# the flashing result banner. Wine's own costs are in the second figure; on
# Windows the game's share is what remains to compare.
# Usage: bench_windows_cpu.sh [BUILD_DIR]   (default build-windows; a prefix of its own there)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build-windows}")
[ -f "$dir/poker.exe" ] || { echo "bench_windows_cpu: no $dir/poker.exe (cmake --build --preset windows)" >&2; exit 1; }
for tool in Xvfb xdotool wine; do
    command -v "$tool" >/dev/null || { echo "bench_windows_cpu: $tool is not installed" >&2; exit 1; }
done
. tests/windows_support.sh
. tests/script_support.sh

tmp=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    wine_stop
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb "$tmp"
wine_ready "$dir/bench-wineprefix" || exit 1
# Measured at the default size, whatever the last run left.
rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Poker/window

(cd "$tmp" && exec wine "$dir/poker.exe" >"$tmp/poker.out" 2>&1) &
window=""
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
wait_for 30 find_window || { echo "bench_windows_cpu: no window" >&2; exit 1; }
game_pid=$(pgrep -n -f "$dir/poker.exe")
server_pid=$(pgrep -n -f "wineserver")
keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }

# Nanoseconds on a CPU of all a process's threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
# Adds one sample of $1 seconds to the totals named $2_game, $2_all and $2_ms.
sample() {
    local t0 g0 a0 t1 g1 a1
    t0=$(now_ms) g0=$(cpu_ns "$game_pid") a0=$(($(cpu_ns "$server_pid") + $(cpu_ns "$xvfb_pid")))
    sleep "$1"
    t1=$(now_ms) g1=$(cpu_ns "$game_pid") a1=$(($(cpu_ns "$server_pid") + $(cpu_ns "$xvfb_pid")))
    eval "$2_game=\$((${2}_game + g1 - g0)) $2_all=\$((${2}_all + g1 - g0 + a1 - a0)) $2_ms=\$((${2}_ms + t1 - t0))"
}
report() {
    local game all ms
    eval "game=\$${2}_game all=\$${2}_all ms=\$${2}_ms"
    awk -v what="$1" -v game="$game" -v all="$all" -v ms="$ms" 'BEGIN {
        wall = ms / 1000
        printf "%-46s game %5.2f%%, with Wine and X %5.2f%% of one core over %.0f s\n", what,
            100 * game / 1e9 / wall, 100 * all / 1e9 / wall, wall
    }'
}

sleep 2
key_game=0 key_all=0 key_ms=0
sample 5 key
keys space Return 1 Return
sleep 1
clock_game=0 clock_all=0 clock_ms=0 banner_game=0 banner_all=0 banner_ms=0
for round in 1 2 3; do
    keys Return
    sleep 0.3
    sample 1.5 clock
    sleep 0.7
    sample 4 banner
    [ "$round" = 3 ] || { keys Escape Return 1 Return; sleep 1; }
done
echo "window: $(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') under Wine $(wine --version 2>/dev/null)"
report "waiting for a key (title screen)" key
report "busy-waiting on the clock (the dealer's wait)" clock
report "flashing banner (no pause between draws)" banner
keys Escape Escape Escape
