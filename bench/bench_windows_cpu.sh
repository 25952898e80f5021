#!/usr/bin/env bash
# CPU use of the Windows window (poker.exe under Wine) beside the Linux window
# (build/poker), one after the other under the same X server at the same
# 640 x 480 size, through the same play: waiting for a key, busy-waiting on
# the clock (the dealer's wait), the flashing result banner and the broke
# screen. Each in percent of one core, of the game alone and of everything it
# costs (the game with the X server, and for Wine its server too), and the
# ratio Windows / Linux of the latter (goal <= 1.5x): raw, with nothing
# taken off, and beside it with Wine's rate at rest taken off. The play runs
# in several turns, Linux and Windows in each, so that both meet the same
# load; the figures are the medians of the turns, the raw ratio's lowest and
# highest beside them.
# Usage: bench_windows_cpu.sh [WINDOWS_BUILD_DIR [LINUX_POKER]]
#   (default build-windows and build/poker; a Wine prefix of its own in the
#   former; BENCH_TURNS sets the turns, 5 unless set)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build-windows}")
linux=$(realpath "${2:-build/poker}")
[ -f "$dir/poker.exe" ] || { echo "bench_windows_cpu: no $dir/poker.exe (cmake --build --preset windows)" >&2; exit 1; }
[ -x "$linux" ] || { echo "bench_windows_cpu: no $linux (cmake --build --preset default)" >&2; exit 1; }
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
# The newest process matching $1 that runs in this prefix: other Wine
# programs (another bench, the Wine tests) may run on the machine meanwhile.
ours() {
    local p found=""
    for p in $(pgrep -f "$1"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && found=$p
    done
    echo "$found"
}
server_pid=$(ours wineserver)
[ -n "$server_pid" ] || { echo "bench_windows_cpu: no Wine server for $WINEPREFIX" >&2; exit 1; }
turns=${BENCH_TURNS:-5}

# Both windows open at 640 x 480, whatever a player's last run left.
export XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_CONFIG_HOME/poker"
echo "640 480 0" >"$XDG_CONFIG_HOME/poker/window"
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n1)
mkdir -p "$appdata/Poker"
echo "640 480 0" >"$appdata/Poker/window"

# A saved game whose money fails the load check: loading it leads straight
# to the broke screen, which the cards alone would reach only by chance.
mkdir -p "$tmp/saves"
printf '0\r\n' >"$tmp/saves/master.sve"
printf 'Bench\r\n0\r\n105\r\n' >"$tmp/saves/game0.sve"

window=""
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }
# Nanoseconds on a CPU of all a process's threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
# The processes besides the game that work for it: X, and for Wine its server.
others_ns() {
    local s
    s=$(cpu_ns "$xvfb_pid")
    [ "$1" = windows ] && s=$((s + $(cpu_ns "$server_pid")))
    echo "$s"
}
# Adds one sample of $2 seconds to the totals named $1_$3_game, _all, _server
# and _ms (the totals are named at run time: shellcheck sees them only in eval).
# shellcheck disable=SC2034,SC2154
sample() {
    local t0 g0 a0 s0 t1 g1 a1 s1 name=$1_$3
    t0=$(now_ms) g0=$(cpu_ns "$game_pid") a0=$(others_ns "$1") s0=$(cpu_ns "$server_pid")
    sleep "$2"
    t1=$(now_ms) g1=$(cpu_ns "$game_pid") a1=$(others_ns "$1") s1=$(cpu_ns "$server_pid")
    eval "${name}_game=\$((${name}_game + g1 - g0)) ${name}_all=\$((${name}_all + g1 - g0 + a1 - a0))"
    eval "${name}_server=\$((${name}_server + s1 - s0))"
    eval "${name}_ms=\$((${name}_ms + t1 - t0))"
}

# One run of the play on system $1 (linux or windows).
play() {
    local system=$1 phase round
    for phase in key clock banner broke; do
        eval "${system}_${phase}_game=0 ${system}_${phase}_all=0 ${system}_${phase}_server=0 ${system}_${phase}_ms=0"
    done
    if [ "$system" = linux ]; then
        (cd "$tmp/saves" && exec "$linux" >"$tmp/poker.out" 2>&1) &
        game_pid=$!
    else
        (cd "$tmp/saves" && exec wine "$dir/poker.exe" >"$tmp/poker.out" 2>&1) &
        game_pid=""
    fi
    wait_for 30 find_window || { echo "bench_windows_cpu: no $system window" >&2; exit 1; }
    [ -n "$game_pid" ] || game_pid=$(ours 'poker\.exe')
    [ -n "$game_pid" ] || { echo "bench_windows_cpu: no poker.exe in $WINEPREFIX" >&2; exit 1; }
    sleep 2
    sample "$system" 5 key
    # Title, Start Game, a $10 bet: the hold phase of a round.
    keys space Return 1 Return
    sleep 1
    for round in 1 2 3; do
        # Enter draws at once; the dealer's wait then runs for just over 2 s.
        keys Return
        sleep 0.3
        sample "$system" 1.5 clock
        sleep 0.7
        # The banner draws without pause and polls the keys.
        sample "$system" 4 banner
        [ "$round" = 3 ] || { keys Escape Return 1 Return; sleep 1; }
    done
    # End the banner; Load Game, slot 0: "CHEATER!", "GAME LOADED!", then broke.
    keys Escape
    sleep 1
    keys Down Return
    sleep 0.5
    keys Return
    sleep 2.5
    keys space
    sleep 2.5
    keys space
    sleep 0.5
    sample "$system" 8 broke
    keys space
    sleep 0.5
    keys Escape Escape
    wait_for 10 eval "! kill -0 $game_pid 2>/dev/null" || kill "$game_pid" 2>/dev/null || true
    wait_for 5 eval '! find_window' || true
    game_pid=""
}

# How often the Windows window's picture reaches X in the banner, counted in
# Wine's own trace of its window surfaces over one more play to the banner
# (its CPU is not measured: the trace costs some). Wine hands a window's
# drawing to X only when the program looks for input, and had shown the
# banner 16 times a second where the Linux window shows it at each frame.
shown_a_second() {
    local a b
    (cd "$tmp/saves" && WINEDEBUG=+bitblt exec wine "$dir/poker.exe" >/dev/null 2>"$tmp/trace") &
    wait_for 30 find_window || { echo "bench_windows_cpu: no windows window" >&2; exit 1; }
    game_pid=$(ours 'poker\.exe')
    sleep 2
    keys space Return 1 Return
    sleep 1
    keys Return
    sleep 2.5
    a=$(grep -c x11drv_surface_flush "$tmp/trace")
    sleep 3
    b=$(grep -c x11drv_surface_flush "$tmp/trace")
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    wait_for 5 eval '! find_window' || true
    game_pid=""
    shown=$(((b - a) / 3))
}

# Percent of one core of a total over its wall time.
percent() { awk -v ns="$1" -v ms="$2" 'BEGIN { printf "%.3f", (ms > 0 ? 100 * ns / 1e6 / ms : 0) }'; }
# After a turn, one line a phase in $tmp/PHASE.turns: Linux game and with X,
# Windows game and with Wine and X, and Wine's rate at rest (what the
# Windows window with Wine's server and X costs waiting for a key, beyond
# what the Linux window with X costs then).
# shellcheck disable=SC2154
record() {
    local phase rest
    rest=$(awk -v w="$(percent "$windows_key_all" "$windows_key_ms")" \
        -v l="$(percent "$linux_key_all" "$linux_key_ms")" 'BEGIN { printf "%.3f", (w > l ? w - l : 0) }')
    echo "$(percent "$windows_key_server" "$windows_key_ms") $rest" >>"$tmp/rest.turns"
    for phase in key clock banner broke; do
        eval "echo \$(percent \$linux_${phase}_game \$linux_${phase}_ms) \$(percent \$linux_${phase}_all \$linux_${phase}_ms)" \
            "\$(percent \$windows_${phase}_game \$windows_${phase}_ms) \$(percent \$windows_${phase}_all \$windows_${phase}_ms)" \
            "$rest" >>"$tmp/$phase.turns"
    done
}
# The median of each column of the lines on stdin, or with a second column
# (a ratio of two columns) its median, lowest and highest.
medians() {
    awk '{ for (i = 1; i <= NF; i++) v[i, NR] = $i; n = NF } END {
        for (i = 1; i <= n; i++) {
            for (j = 1; j <= NR; j++) c[j] = v[i, j]
            for (a = 1; a <= NR; a++) for (b = a + 1; b <= NR; b++) if (c[b] < c[a]) { t = c[a]; c[a] = c[b]; c[b] = t }
            m = (NR % 2 ? c[(NR + 1) / 2] : (c[NR / 2] + c[NR / 2 + 1]) / 2)
            printf "%s%.3f", (i > 1 ? " " : ""), m
            if (i == n) printf " %.3f %.3f", c[1], c[NR]
        }
        printf "\n" }'
}
# One phase's figures: the medians of the turns, the ratio raw (nothing taken
# off: the goal's) with its range, and with Wine's rate at rest taken off.
report() {
    local what=$1 phase=$2 goal=${3:-}
    read -r lg la wg wa _ _ _ <<<"$(medians <"$tmp/$phase.turns")"
    read -r _ raw lo hi <<<"$(awk '{ print $2, ($2 > 0 ? $4 / $2 : 0) }' "$tmp/$phase.turns" | medians)"
    read -r _ less _ _ <<<"$(awk '{ own = $4 - $5; print $2, ($2 > 0 ? (own > 0 ? own : 0) / $2 : 0) }' "$tmp/$phase.turns" | medians)"
    awk -v what="$what" -v lg="$lg" -v la="$la" -v wg="$wg" -v wa="$wa" -v raw="$raw" -v lo="$lo" \
        -v hi="$hi" -v less="$less" -v goal="$goal" 'BEGIN {
        printf "%-33s Linux game %5.2f%%, with X %5.2f%%; Windows game %5.2f%%, with Wine and X %5.2f%%",
            what, lg, la, wg, wa
        # Waiting for a key the Linux window costs nothing: no ratio to speak of.
        if (goal == "") { printf "\n"; exit }
        printf ": raw %.2fx (turns %.2f-%.2fx), goal <= %sx: %s; less Wine at rest %.2fx\n",
            raw, lo, hi, goal, (raw <= goal ? "met" : "missed"), less
    }'
}

: >"$tmp/rest.turns"
for turn in $(seq "$turns"); do
    play linux
    play windows
    record
    echo "turn $turn of $turns done" >&2
done
shown_a_second
read -r server_rest rest _ _ <<<"$(medians <"$tmp/rest.turns")"
read -r linux_clock _ <<<"$(awk '{ print $2 }' "$tmp/clock.turns" | medians)"
echo "window: 640x480, the same X server, under Wine $(wine --version 2>/dev/null); medians of $turns turns"
awk -v s="$server_rest" -v r="$rest" -v l="$linux_clock" 'BEGIN {
    printf "Wine at rest: its server %.2f%% of one core (its clock tick, every 16 ms whatever the game does: %.2fx the Linux window'"'"'s dealer'"'"'s wait), with the game and X beyond Linux'"'"'s %.2f%%\n", s, (l > 0 ? s / l : 0), r }'
report "waiting for a key (title screen)" key
report "the dealer's wait (a busy wait)" clock 1.5
report "flashing banner" banner 1.5
report "broke screen" broke 1.5
echo "the banner's pictures reaching X: Windows $shown a second (Wine's trace), Linux one a display frame"
