#!/usr/bin/env bash
# A speech service that fails under `poker --speak`, played against a small
# stand-in service (fake_speechd.py): killed, it must not kill the game, which
# says so once, plays on and speaks again once a service is back; stopped or
# silent, it must not hold up quitting; closing its socket is a loss like a kill.
# Usage: speech_service_test.sh PATH/TO/poker   (exit 77 = skipped: no Xvfb/xdotool/python3)
set -u
poker=$(realpath "${1:?usage: speech_service_test.sh PATH/TO/poker}")
here=$(dirname "$(realpath "$0")")

# shellcheck source=script_support.sh
. "$here/script_support.sh"
if ! command -v python3 >/dev/null; then
    echo "SKIP: python3 is not installed"
    exit 77
fi
service_pid=""
pids_to_end="poker_pid service_pid xvfb_pid"
window_test_start libspeechd.so libglib-2.0.so
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
# A stopped service takes no other signal until it goes on.
trap '[ -n "$service_pid" ] && kill -CONT "$service_pid" 2>/dev/null; window_test_cleanup' EXIT

start_xvfb "$tmp"

launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" env SPEECHD_ADDRESS="unix_socket:$tmp/speech.sock" \
        "$poker" --speak >"$tmp/poker.out" 2>"$tmp/poker.err") &
    poker_pid=$!
}

# $1 = the file it writes what it is asked to say into; the rest its options.
start_service() {
    local said=$1
    shift
    rm -f "$tmp/speech.sock"
    python3 "$here/fake_speechd.py" "$tmp/speech.sock" "$said" "$@" &
    service_pid=$!
    wait_for 10 test -S "$tmp/speech.sock" || die "the stand-in speech service did not start"
}
stop_service() {
    kill -CONT "$service_pid" 2>/dev/null
    kill -KILL "$service_pid" 2>/dev/null
    wait "$service_pid" 2>/dev/null
    service_pid=""
}
# Ends the game as closing its window does; it must be gone within $1 seconds.
quit_within() {
    local started
    started=$(now_ms)
    kill -TERM "$poker_pid"
    if wait_exit "$poker_pid" "$1"; then
        [ "$exit_status" = 0 ] || fail "$2: the game ended with status $exit_status"
    else
        fail "$2: quitting took more than $1 s"
        kill -KILL "$poker_pid" 2>/dev/null
        wait "$poker_pid" 2>/dev/null
    fi
    echo "note: $2: quit in $(($(now_ms) - started)) ms"
    poker_pid=""
}
said_in() { grep -q . "$1" 2>/dev/null; }
lost_said() { grep -qx 'poker: no speech: speech-dispatcher stopped answering; playing on without it' "$tmp/poker.err"; }
# Moves the main menu's arrow until the service at $1 hears something, or $2 s pass.
speak_until_heard() {
    local deadline=$(($(now_ms) + $2 * 1000))
    until said_in "$1"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        keys Down
        sleep 0.3
    done
}

# --- Killed: the game lives, says so once, and speaks to the next service. --
start_service "$tmp/said1.txt"
start_with_window "$tmp/poker.err" launch_poker
wait_for 15 said_in "$tmp/said1.txt" || fail "killed: the service never heard the title"
keys space
stop_service
# Each arrow move is one more message for the dead service.
for _ in 1 2 3 4; do
    keys Down
    sleep 0.2
done
wait_for 10 lost_said || fail "killed: the loss was not said on stderr: $(cat "$tmp/poker.err")"
kill -0 "$poker_pid" 2>/dev/null || fail "killed: the game died with the service"
start_service "$tmp/said2.txt"
speak_until_heard "$tmp/said2.txt" 20 || fail "killed: the game never spoke to the service started anew"
quit_within 10 "killed"
[ "$(grep -c 'no speech' "$tmp/poker.err")" = 1 ] ||
    fail "killed: stderr was not one line: $(cat "$tmp/poker.err")"
stop_service

# --- Closed: the service shuts the connection; a loss like a kill. ----------
start_service "$tmp/said3.txt" --close-after 1
start_with_window "$tmp/poker.err" launch_poker
wait_for 15 said_in "$tmp/said3.txt" || fail "closed: the service never heard the title"
keys space Down Down Down
wait_for 10 lost_said || fail "closed: the loss was not said on stderr: $(cat "$tmp/poker.err")"
kill -0 "$poker_pid" 2>/dev/null || fail "closed: the game died with the connection"
quit_within 10 "closed"
stop_service

# --- Stopped: a service that no longer answers does not hold up quitting. ----
for how in "stopped" "silent"; do
    if [ "$how" = stopped ]; then
        start_service "$tmp/said4.txt"
    else
        start_service "$tmp/said5.txt" --hang-after 1
    fi
    start_with_window "$tmp/poker.err" launch_poker
    wait_for 15 said_in "$tmp/said$([ "$how" = stopped ] && echo 4 || echo 5).txt" ||
        fail "$how: the service never heard the title"
    [ "$how" = stopped ] && kill -STOP "$service_pid"
    keys space Down Down Down
    sleep 0.5
    kill -0 "$poker_pid" 2>/dev/null || fail "$how: the game ended on its own"
    quit_within 8 "$how"
    stop_service
done

[ "$failures" = 0 ] && echo "speech service test passed"
[ "$failures" = 0 ]
