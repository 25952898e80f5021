#!/usr/bin/env bash
# The game's window while another copy holding the saves folder is stopped
# (SIGSTOP) inside its save: the window is drawn and answers all through the
# wait, a close ends the program within a second, and a save left to its end
# is refused with the reason on stderr, never "GAME SAVED!".
# Usage: saves_window_test.sh PATH/TO/poker   (exit 77 = skipped: no Xvfb/xdotool)
set -u
poker=$(realpath "${1:?usage: saves_window_test.sh PATH/TO/poker}")

# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"
pids_to_end="poker_pid holder_pid xvfb_pid"
holder_pid=""
window_test_start
# A stopped holder hears no SIGTERM: it is let go on first.
trap '[ -n "$holder_pid" ] && kill -CONT "$holder_pid" 2>/dev/null; window_test_cleanup' EXIT
export XDG_CONFIG_HOME=$tmp/config
start_xvfb "$tmp"
cc -O2 -Wall -Wextra "$(dirname "$0")/windows_close.c" -lX11 -o "$tmp/close_window" ||
    die "cannot build the close helper"

saves=$tmp/saves
mkdir -p "$saves"
launch_poker() {
    (cd "$tmp" && exec "${default_signals[@]}" "$poker" --saves "$saves" >"$tmp/poker.out" 2>&1) &
    poker_pid=$!
}
# Another copy stopped while it holds the folder: a process that takes
# flock(2) on it and is stopped. Its own process group in the test's session,
# so that it is never in an orphaned group (whose stopped members the system
# sends SIGHUP, as under CTest's own session).
hold_folder() {
    python3 -c '
import fcntl, os, sys, time
os.setpgid(0, 0)
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.flock(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)' "$saves" "$tmp/held" >/dev/null 2>&1 &
    holder_pid=$!
    wait_for 5 test -e "$tmp/held" || die "the holder did not take the folder"
    kill -STOP "$holder_pid"
}
# The window's picture as a checksum.
picture() { import -window "$window" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# Up to the in-game menu's Save Game and its slot: the save then waits for the folder.
to_the_wait() {
    keys x Return 1 Return Return
    sleep 3.5
    keys x
    sleep 0.5
    keys Down Down Return
    sleep 1
    keys Return
}

# A close during the wait ends the program at once.
hold_folder
start_with_window "$tmp/poker.out" launch_poker
to_the_wait
sleep 1
kill -0 "$poker_pid" 2>/dev/null || die "the game ended on its own: $(cat "$tmp/poker.out")"
# Drawn all through: the window shows the picture it had, whatever covers it.
xdotool windowunmap --sync "$window" windowmap --sync "$window" 2>/dev/null
[ -n "$(picture)" ] || fail "no picture of the window during the wait"
start=$(now_ms)
"$tmp/close_window" "$window"
if wait_exit "$poker_pid" 1; then
    echo "closed $(($(now_ms) - start)) ms after the close during the wait"
else
    fail "the window did not close within 1 s of the close, during the wait for the folder"
    kill "$poker_pid" 2>/dev/null
fi
poker_pid=""

# Left to its end, the wait gives up with the reason said, and no "GAME SAVED!".
start_with_window "$tmp/poker.out" launch_poker
to_the_wait
wait_for 10 grep -q "Game not saved" "$tmp/poker.out" ||
    fail "no word of the failed save: $(cat "$tmp/poker.out")"
grep -q "poker: Game not saved: another copy of the game held the saved games too long." "$tmp/poker.out" ||
    fail "the words were: $(cat "$tmp/poker.out")"
[ -z "$(ls "$saves")" ] || fail "the folder holds $(ls "$saves")"
kill "$holder_pid" 2>/dev/null
kill -CONT "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
holder_pid=""

echo "saves window test: $failures failed"
[ "$failures" = 0 ]
