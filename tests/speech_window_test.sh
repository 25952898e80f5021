#!/usr/bin/env bash
# Spoken play in the real window: `poker --speak` under its own Xvfb talks to a
# speech-dispatcher this test starts, whose output module writes every message
# it is asked to speak into a file; and with no speech service the game says
# so once on stderr and plays on.
# Usage: speech_window_test.sh PATH/TO/poker   (exit 77 = skipped: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: speech_window_test.sh PATH/TO/poker}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
speechd_pid=""
pids_to_end="poker_pid speechd_pid xvfb_pid"
window_test_start libspeechd.so libglib-2.0.so
# libspeechd, built without frame pointers, leaks a message when it cannot
# connect: the slow unwinder finds it there, and the report of suppressions
# used stays off stderr, which the test reads.
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

start_xvfb "$tmp"

# The window's settings (its size, the speech rate) stay in the temporary folder.
export XDG_CONFIG_HOME="$tmp/config"

# Starts `poker --speak` (or with the flags $2...) in the temporary folder,
# speaking to address $1.
launch_poker() {
    local address=$1
    shift
    local flags=("$@")
    [ ${#flags[@]} -gt 0 ] || flags=(--speak)
    (cd "$tmp" && exec "${default_signals[@]}" env SPEECHD_ADDRESS="$address" "$poker" "${flags[@]}" \
        >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}
start_poker() { start_with_window "$tmp/poker.err" launch_poker "$@"; }

said() {
    grep -qx -- "$1" "$tmp/said.txt" 2>/dev/null
}
said_like() {
    grep -qE -- "$1" "$tmp/said.txt" 2>/dev/null
}
# Waits for a line said, exactly ($1) or by pattern ($2 = -E).
hear() {
    if [ "${2:-}" = -E ]; then
        wait_for 15 said_like "$1" || fail "never said (like) '$1'; said: $(tail -n 8 "$tmp/said.txt" 2>/dev/null | tr '\n' '|')"
    else
        wait_for 15 said "$1" || fail "never said '$1'; said: $(tail -n 8 "$tmp/said.txt" 2>/dev/null | tr '\n' '|')"
    fi
}

# --- With a speech service: its messages land in said.txt. --------------------
modules=/usr/lib/speech-dispatcher-modules
if command -v speech-dispatcher >/dev/null && [ -x "$modules/sd_generic" ]; then
    mkdir -p "$tmp/speechd/modules" "$tmp/speechd-log"
    cat >"$tmp/speechd/speechd.conf" <<EOF
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
# No sound card here; the module writes a file and needs none.
AudioOutputMethod "libao"
EOF
    # The generic module runs this for each message, $DATA quoted by the module.
    cat >"$tmp/speechd/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $tmp/said.txt"
AddVoice "en" "MALE1" "recorder"
DefaultVoice "recorder"
GenericLanguage "en" "en" "utf-8"
EOF
    speech-dispatcher -s -t 0 -C "$tmp/speechd" -m "$modules" -S "$tmp/speechd.sock" \
        -L "$tmp/speechd-log" -P "$tmp/speechd.pid" >"$tmp/speechd.out" 2>&1 &
    speechd_pid=$!
    wait_for 15 test -S "$tmp/speechd.sock" || die "speech-dispatcher did not start: $(cat "$tmp/speechd.out")"

    start_poker "unix_socket:$tmp/speechd.sock" --speak-rate 40
    hear "Press any key..."
    hear "ace of spades"
    keys space
    hear "Start Game, 1 of 5"
    keys Return
    hear 'Your bet: $0'
    keys 1
    hear 'Your bet: $10'
    keys Return
    hear '^Your hand: [a-z]+ of (clubs|spades|hearts|diamonds)(, [a-z]+ of (clubs|spades|hearts|diamonds)){4}$' -E
    hear "Dealer's hand: face down"
    keys 2
    hear '^Holding card 2, [a-z]+ of [a-z]+$' -E
    # F2 says the whole table again, and the game never sees it.
    keys F2
    hear '^Holding card 2$' -E
    # The service hands its output module one sentence at a time.
    hear '^Your money: \$100\.' -E
    hear '^ ?Your bet: \$10\.$' -E
    keys Return
    hear '^You have ' -E
    hear '^Dealer has ' -E
    hear '^(You (win|lose) \$10\.|A tie\.)' -E
    hear '^ ?You have \$(90|100|110)\.$' -E
    keys Escape
    hear "Continue, 1 of 5"
    keys Escape
    hear "Goodbye!"
    if wait_exit "$poker_pid" 15; then
        [ "$exit_status" = 0 ] || fail "with speech the game ended with status $exit_status"
    else
        fail "with speech the game did not end after Goodbye!"
    fi
    poker_pid=""
    # The rate is remembered with the window's size.
    [ "$(cut -d' ' -f4 "$XDG_CONFIG_HOME/poker/window" 2>/dev/null)" = 40 ] ||
        fail "the speech rate was not remembered: '$(cat "$XDG_CONFIG_HOME/poker/window" 2>/dev/null)'"
    [ -s "$tmp/poker.err" ] && fail "with a speech service stderr was: $(cat "$tmp/poker.err")"

    # --- No flag: F4 switches speech on, by voice, and it is remembered. ------
    : >"$tmp/said.txt"
    start_poker "unix_socket:$tmp/speechd.sock" --saves "$tmp/saves"
    sleep 1
    [ -s "$tmp/said.txt" ] && fail "speech was on before F4: $(tr '\n' '|' <"$tmp/said.txt")"
    keys F4
    hear "Speech on"
    # The screen as it stands, then the keys' answers.
    hear "Press any key..."
    keys shift+F4
    hear "Full speech"
    keys space
    hear "Start Game, 1 of 5"
    hear "Up and Down move the arrow; Enter chooses; Esc goes back."
    keys x
    hear "Up and Down move the arrow; Enter chooses; Esc goes back"
    keys F7
    hear "No bet made yet"
    # Enter to draw, then Space half a second later (in the dealer's wait):
    # the dealer's keep, the ranks and the money are all said, before the menu.
    keys Return
    hear 'Your bet: $0'
    keys 1 Return
    hear "Dealer's hand: face down"
    keys Return
    sleep 0.5
    keys space
    hear '^Dealer keeps ' -E
    hear '^Dealer has ' -E
    hear '^ ?You have \$(90|100|110)\.$' -E
    hear "In-Game Menu:"
    result_at=$(grep -nE '^ ?You have \$(90|100|110)\.$' "$tmp/said.txt" | head -n 1 | cut -d: -f1)
    menu_at=$(grep -n '^In-Game Menu:$' "$tmp/said.txt" | head -n 1 | cut -d: -f1)
    [ "$result_at" -lt "$menu_at" ] || fail "the menu came before the money was said"
    keys F8
    sleep 0.5
    [ "$(grep -cE '^Dealer has ' "$tmp/said.txt")" -ge 2 ] || fail "F8 did not say the result again"
    keys Escape
    hear "Goodbye!"
    wait_exit "$poker_pid" 15 || fail "the game did not end after Goodbye!"
    poker_pid=""
    grep -q 'speech=1' "$XDG_CONFIG_HOME/poker/window" && grep -q 'verbosity=full' "$XDG_CONFIG_HOME/poker/window" ||
        fail "speech and its verbosity were not remembered: '$(cat "$XDG_CONFIG_HOME/poker/window")'"
    # Started again with no flag: on, at full; F4 says its word and goes quiet.
    : >"$tmp/said.txt"
    start_poker "unix_socket:$tmp/speechd.sock" --saves "$tmp/saves"
    hear "Press F4 for speech on or off, F1 for the keys"
    keys F4
    hear "Speech off"
    keys space
    sleep 1
    said "Start Game, 1 of 5" && fail "speech went on after F4 switched it off"
    keys Escape
    wait_exit "$poker_pid" 15 || fail "the game did not end after Esc"
    poker_pid=""
    grep -q 'speech=1' "$XDG_CONFIG_HOME/poker/window" && fail "speech off was not remembered"
    # Speech off, but the desktop says its screen reader is on: speech comes on.
    mkdir -p "$tmp/bin"
    printf '#!/bin/sh\n[ "$*" = "get org.gnome.desktop.a11y.applications screen-reader-enabled" ] && echo true\n' \
        >"$tmp/bin/gsettings"
    chmod +x "$tmp/bin/gsettings"
    : >"$tmp/said.txt"
    PATH="$tmp/bin:$PATH" start_poker "unix_socket:$tmp/speechd.sock" --saves "$tmp/saves"
    hear "Press any key..."
    keys Escape
    keys Escape
    wait_exit "$poker_pid" 15 || fail "the game did not end after Esc"
    poker_pid=""
    kill "$speechd_pid" 2>/dev/null
    wait "$speechd_pid" 2>/dev/null
    speechd_pid=""
else
    echo "note: speech-dispatcher is not installed; only the game without a service is tested"
fi

# --- No speech service: one line on stderr, and the game plays on. -----------
start_poker "unix_socket:$tmp/nobody-listens.sock"
wait_for 15 test -s "$tmp/poker.err" || fail "no word on stderr without a speech service"
keys space Return 1 Return Return
sleep 1
keys Escape
sleep 0.5
keys Escape
sleep 0.5
keys Escape
if wait_exit "$poker_pid" 20; then
    [ "$exit_status" = 0 ] || fail "without speech the game ended with status $exit_status"
else
    fail "without a speech service the game did not play on to its end"
fi
poker_pid=""
if [ "$(wc -l <"$tmp/poker.err")" != 1 ] ||
    ! grep -qx 'poker: No speech service: install speech-dispatcher, or play on without speech' "$tmp/poker.err"; then
    fail "without a speech service stderr was: $(cat "$tmp/poker.err")"
fi

[ "$failures" = 0 ] && echo "speech window test passed"
[ "$failures" = 0 ]
