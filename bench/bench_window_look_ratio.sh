#!/usr/bin/env bash
# What a look costs the window beside sharp: bench_window_cpu.sh run in turns,
# sharp and the other look alternating (ABBA, so that a machine growing busier
# or calmer weighs on both alike), and for each phase the medians of the
# turns and the ratio look / sharp, of the game alone and of the game with the
# X server, with the lowest and highest ratio of a single turn beside it.
# Usage: bench_window_look_ratio.sh [--look L] [--turns N] [bench_window_cpu.sh's flags...]
#   --look L   smooth (the default) or scan_lines, set against sharp
#   --turns N  turns of each look (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
look=smooth
turns=3
pass=()
while [ $# -gt 0 ]; do
    case "$1" in
    --look) look=$2; shift ;;
    --turns) turns=$2; shift ;;
    *) pass+=("$1") ;;
    esac
    shift
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/look_ratio.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# One run of the window in a look: each phase's line as "phase<TAB>game<TAB>total".
run() {
    bash bench/bench_window_cpu.sh "${pass[@]}" --look "$1" |
        awk '/of one core/ {
            line = $0
            phase = substr(line, 1, index(line, " game ") - 1)
            sub(/ +$/, "", phase)
            match(line, / game +[0-9.]+%/); game = substr(line, RSTART + 6, RLENGTH - 7)
            match(line, /X server +[0-9.]+%/); total = substr(line, RSTART + 9, RLENGTH - 10)
            gsub(/ /, "", game); gsub(/ /, "", total)
            printf "%s\t%s\t%s\n", phase, game, total
        } /^window:/ { print > "/dev/stderr" }'
}

for turn in $(seq "$turns"); do
    if [ $((turn % 2)) = 1 ]; then order="sharp $look"; else order="$look sharp"; fi
    for l in $order; do
        run "$l" 2>"$tmp/window.$l" | awk -v t="$turn" -v l="$l" -F'\t' '{ print t "\t" l "\t" $0 }' >>"$tmp/all"
    done
done
head -n1 "$tmp/window.$look"

# Per phase: medians of each look, their ratio, and the spread of one turn's ratio.
awk -F'\t' -v look="$look" -v turns="$turns" '
function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
            if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
    key = $3
    if (!(key in seen)) { seen[key] = 1; order[++phases] = key }
    game[key, $2] = game[key, $2] " " $4
    total[key, $2] = total[key, $2] " " $5
    turn_game[key, $2, $1] = $4
    turn_total[key, $2, $1] = $5
}
END {
    printf "%s beside sharp, medians of %d turns each (one turn'\''s lowest..highest ratio):\n", look, turns
    for (p = 1; p <= phases; p++) {
        k = order[p]
        lo_g = lo_t = 1e9; hi_g = hi_t = 0
        for (t = 1; t <= turns; t++) {
            if (turn_game[k, "sharp", t] > 0) {
                r = turn_game[k, look, t] / turn_game[k, "sharp", t]
                if (r < lo_g) lo_g = r
                if (r > hi_g) hi_g = r
            }
            if (turn_total[k, "sharp", t] > 0) {
                r = turn_total[k, look, t] / turn_total[k, "sharp", t]
                if (r < lo_t) lo_t = r
                if (r > hi_t) hi_t = r
            }
        }
        gs = median(game[k, "sharp"]); gl = median(game[k, look])
        ts = median(total[k, "sharp"]); tl = median(total[k, look])
        if (gs <= 0 || ts <= 0) {
            printf "%-46s game %6.3f%% / %6.3f%%, with X %6.3f%% / %6.3f%% (too little to compare)\n", k, gl, gs, tl, ts
            continue
        }
        printf "%-46s game %6.3f%% / %6.3f%% = %.2fx (%.2f..%.2f), with X %6.3f%% / %6.3f%% = %.2fx (%.2f..%.2f)\n",
            k, gl, gs, gl / gs, lo_g, hi_g, tl, ts, tl / ts, lo_t, hi_t
    }
}' "$tmp/all"
