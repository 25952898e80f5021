#!/usr/bin/env bash
# One-switch window test, by ear: a whole game under its own Xvfb played with
# a single key (Space), as a blind player who presses one switch plays it.
# Speech on, Shift+F11 turns one-switch play on; the test listens to what the
# speech service is asked to say (each lit key is said as it lights) and
# presses the switch while the key it wants is lit. Bet, a hold, the draw, a
# save named letter by letter, a load, the end. The codes the window typed
# must be those a keyboard player types for the same game, each lit key must
# have been lit for the pace, a press too soon after the last must not be
# taken, and the save must hold the name.
# Usage: window_switch_test.sh PATH/TO/poker   (exit 77 = skipped: no Xvfb,
# xdotool or speech-dispatcher)
set -u
poker=$(realpath "${1:?usage: window_switch_test.sh PATH/TO/poker}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
speechd_pid=""
pids_to_end="poker_pid speechd_pid xvfb_pid"
modules=/usr/lib/speech-dispatcher-modules
if ! command -v speech-dispatcher >/dev/null || [ ! -x "$modules/sd_generic" ]; then
    echo "SKIP: speech-dispatcher is not installed"
    exit 77
fi
window_test_start libspeechd.so libglib-2.0.so
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export XDG_CONFIG_HOME=$tmp/config

# Each key lit for a second: time for the news to reach the test's ears and
# its press to come back, well inside the key's light.
pace=1000
mkdir -p "$XDG_CONFIG_HOME/poker"
printf '640 480 0\nswitch_ms=%d\n' "$pace" >"$XDG_CONFIG_HOME/poker/window"

# The speech service, its output module writing each message with the time
# (ms) it was handed over.
mkdir -p "$tmp/speechd/modules" "$tmp/speechd-log"
cat >"$tmp/speechd/speechd.conf" <<EOF
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
AudioOutputMethod "libao"
EOF
cat >"$tmp/speechd/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s %s\\\\n' \$(date +%s%3N) \\'\$DATA\\' >> $tmp/said.txt"
AddVoice "en" "MALE1" "recorder"
DefaultVoice "recorder"
GenericLanguage "en" "en" "utf-8"
EOF
speech-dispatcher -s -t 0 -C "$tmp/speechd" -m "$modules" -S "$tmp/speechd.sock" \
    -L "$tmp/speechd-log" -P "$tmp/speechd.pid" >"$tmp/speechd.out" 2>&1 &
speechd_pid=$!
wait_for 15 test -S "$tmp/speechd.sock" || die "speech-dispatcher did not start: $(cat "$tmp/speechd.out")"
: >"$tmp/said.txt"

XVFB_SCREEN=1366x768 start_xvfb "$tmp"
launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" env SPEECHD_ADDRESS="unix_socket:$tmp/speechd.sock" \
        POKER_KEY_LOG="$tmp/keys.log" "$poker" --speak >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
start_with_window "$tmp/poker.out" launch_poker

said_text() { grep -qE "^[0-9]+ $1\$" "$tmp/said.txt" 2>/dev/null; }
hear() {
    wait_for 20 said_text "$1" || die "never said '$1'; said: $(tail -n 8 "$tmp/said.txt" | tr '\n' '|')"
}

# Every label of the bars' keys: what the light says, told from the screens' own words.
labels='Go on|Up|Down|Enter|Esc|Draw|Bksp|Space|Same bet|Look|Say again|Full screen|[A-Z0-9]'
# The newest lit key said: "TIME LABEL".
newest_lit() { grep -E "^[0-9]+ ($labels)\$" "$tmp/said.txt" | tail -n 1; }

last_press=0
: >"$tmp/presses"
switch() {
    last_press=$(now_ms)
    echo "$last_press ${1:-taken}" >>"$tmp/presses"
    xdotool key --window "$window" space
}
# Presses the switch while $1 is lit: said since the last press, still young
# enough to be lit (a bar of one key keeps it lit), and the last press more
# than half a second gone.
take() {
    local want=$1 deadline=$(($(now_ms) + 60000)) lit now young
    while :; do
        now=$(now_ms)
        [ "$now" -lt "$deadline" ] || die "'$want' was never lit in time; said: $(tail -n 8 "$tmp/said.txt" | tr '\n' '|')"
        lit=$(newest_lit)
        # A bar of one key keeps it lit, said once.
        young=$((now - ${lit%% *} < pace - 250))
        [ "$want" = "Go on" ] && young=1
        if [ "${lit#* }" = "$want" ] && [ "${lit%% *}" -gt "$last_press" ] && [ "$young" = 1 ] &&
            [ $((now - last_press)) -gt 700 ]; then
            switch
            return
        fi
        sleep 0.02
    done
}

xdotool windowfocus --sync "$window"
hear "Press any key..."
xdotool key --window "$window" shift+F11
hear "One-switch play on: any key, button or click takes the lit key"
take "Go on"                  # the title
hear "Main Menu:"
take Enter                    # Start Game
hear 'Your money: \$100'
take 1
sleep 0.15
switch refused                # too soon after the last: not taken
hear 'Your bet: \$10'
take Enter                    # the bet made
hear 'Your hand: .*'
take 2                        # card 2 held
hear 'Holding card 2, .*'
take Draw
hear '(You (win|lose) \$10\.|A tie\.).*'
take "Go on"                  # the banner ends
hear "In-Game Menu:"
take Down
take Down
take Enter                    # Save Game
hear '.*Save.*'
take Enter                    # slot 0: the name editor
sleep 0.5
take A
take B
take Enter                    # the name saved
hear '.*GAME SAVED!.*'
take "Go on"
take Down
take Enter                    # Load Game
take Enter                    # slot 0
hear '.*GAME LOADED!.*'
take "Go on"
take Down
take Down
take Down
take Down
take Enter                    # Exit
if wait_exit "$poker_pid" 20; then
    [ "$exit_status" = 0 ] || fail "the game ended with status $exit_status: $(cat "$tmp/poker.out")"
else
    fail "the one-switch game did not end: $(tr '\n' ' ' <"$tmp/keys.log")"
fi
poker_pid=""

# As typed from a keyboard: Enter, Enter, 1, Enter, 2, Enter, Enter, Down
# Down Enter, Enter, A B Enter, Enter, Down Enter, Enter, Enter, four Downs
# and Enter. The refused press typed nothing.
want="13 13 49 13 50 13 13 0 80 0 80 13 13 65 66 13 13 0 80 13 13 13 0 80 0 80 0 80 0 80 13"
got=$(tr '\n' ' ' <"$tmp/keys.log" | sed 's/ $//')
[ "$got" = "$want" ] || fail "codes typed: got '$got', wanted '$want'"
grep -qaE $'^AB\r$' "$tmp/game0.sve" 2>/dev/null || fail "game0.sve: $(od -c "$tmp/game0.sve" 2>&1 | head -n 3)"
grep -qE '(^| )switch=1( |$)' "$XDG_CONFIG_HOME/poker/window" ||
    fail "one-switch play was not remembered: '$(cat "$XDG_CONFIG_HOME/poker/window")'"

# The pace: two keys said one after the other, with no press between and the
# first not in the moment after a press (when the bar may change with the
# screen, and a typed letter is said back), were lit one pace apart: each is
# said as the window draws it, within a frame or two.
awk -v pace="$pace" -v labels="^($labels)\$" '
    FILENAME == ARGV[1] { press[++np] = $1; next }
    { t = $1; $1 = ""; sub(/^ /, ""); if ($0 !~ labels) next
      if (seen) {
          settled = 1
          for (i = 1; i <= np; i++) {
              if (press[i] > last && press[i] <= t) settled = 0
              if (press[i] <= last && last - press[i] < 300) settled = 0
          }
          if (settled) {
              steps++
              d = t - last - pace
              if (d < -150 || d > 150) { printf "lit for %d ms, not %d, before \"%s\"\n", t - last, pace, $0; bad++ }
          }
      }
      seen = 1; last = t }
    END { if (steps < 30) { printf "only %d keys were seen lit for a whole pace\n", steps; bad++ }
          exit bad > 0 }' "$tmp/presses" "$tmp/said.txt" >"$tmp/pace.out" ||
    fail "the pace: $(tr '\n' '|' <"$tmp/pace.out")"

[ "$failures" = 0 ] && echo "one-switch window test passed"
[ "$failures" = 0 ]
