# shellcheck shell=bash
# Shared by the shell-driven tests (sourced): failures counted, polling waits,
# and the start every test of the game's window makes under an X server of its own.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
die() {
    echo "FAIL: $*"
    exit 1
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Polls a command every 0.1 s until it succeeds, for at most $1 seconds.
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Waits at most $2 seconds for process $1 to end; its status goes to $exit_status.
wait_exit() {
    local pid=$1 limit=$2
    if wait_for "$limit" eval "! kill -0 $pid 2>/dev/null"; then
        wait "$pid"
        exit_status=$?
        return 0
    fi
    return 1
}

# Starts an X server of the test's own and exports its DISPLAY; $1 = a folder
# for its files. The server counts as up once a client has talked to it and
# found our screen, not when it writes its number; a server that never answers
# is replaced. (CTest keeps the window tests from starting servers side by side.)
# XVFB_OPTIONS adds options of the server's, e.g. "-extension MIT-SHM": a
# server without shared memory, as on another machine. XVFB_SCREEN sets its
# size (1280x1024 unless set).
start_xvfb() {
    local dir=$1 attempt screen=${XVFB_SCREEN:-1280x1024}
    local -a options
    read -r -a options <<<"${XVFB_OPTIONS:-}"
    for attempt in 1 2 3; do
        rm -f "$dir/display"
        Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "${options[@]}" 3>"$dir/display" \
            >"$dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if wait_for 15 test -s "$dir/display"; then
            DISPLAY=":$(head -n1 "$dir/display")"
            export DISPLAY
            unset WAYLAND_DISPLAY SDL_VIDEODRIVER
            if wait_for 5 eval '[ "$(xdotool getdisplaygeometry 2>/dev/null)" = "${screen/x/ }" ]'; then
                return 0
            fi
        fi
        echo "note: X server attempt $attempt did not answer: $(tail -n 3 "$dir/xvfb.log" | tr '\n' '|')"
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
    die "Xvfb did not start: $(cat "$dir/xvfb.log")"
}

# Waits for the game ($poker_pid) to show its window (find_window, defined by
# the test). Returns 0 once it is up; 2 if the game ended saying it could not
# open one (its stderr in file $1): a client of a loaded X server can fail to
# connect now and then, and that is the machine's, not the game's; 1 on
# anything else.
await_window() {
    local deadline=$(($(now_ms) + 15000))
    until find_window; do
        if ! kill -0 "$poker_pid" 2>/dev/null; then
            wait "$poker_pid" 2>/dev/null
            grep -q 'cannot open a window' "$1" 2>/dev/null && return 2
            return 1
        fi
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts the game with "$2" "${@:3}" (a function of the test's that starts it
# in the background and sets poker_pid) and waits for its window; again, up
# to three times with a note, when it ended saying it could not open one
# (await_window; its stderr in file $1).
start_with_window() {
    local out=$1 attempt status
    shift
    for attempt in 1 2 3; do
        "$@"
        window=""
        await_window "$out"
        status=$?
        [ "$status" = 0 ] && return 0
        [ "$status" = 2 ] || break
        echo "note: attempt $attempt: $(tail -n 1 "$out")"
    done
    die "no window titled Poker appeared: $(tail -n 5 "$out")"
}

# --- The window tests' common start. ------------------------------------------

# Skips the test (exit 77) without Xvfb or xdotool; makes the folder $tmp,
# removed at exit after the processes named (by variable) in $pids_to_end are
# ended: the game, then any helper the test adds, then the X server. Tells LSan
# that the display libraries' own leaks (SDL's D-Bus session, Xlib caches, and
# any library named as an argument) are theirs to keep until exit, not ours.
window_test_start() {
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    tmp=$(mktemp -d)
    printf 'leak:%s\n' libdbus-1.so libX11.so libxcb.so "$@" >"$tmp/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$tmp/lsan.supp"
    xvfb_pid=""
    poker_pid=""
    pids_to_end=${pids_to_end:-poker_pid xvfb_pid}
    trap window_test_cleanup EXIT
    # A background job of a script starts with SIGINT ignored (and SDL then
    # rightly leaves it alone); this prefix gives the game the signals a
    # terminal would.
    default_signals=()
    env --default-signal=INT true 2>/dev/null && default_signals=(env "--default-signal=INT,TERM")
}

window_test_cleanup() {
    local name
    for name in $pids_to_end; do
        [ -n "${!name:-}" ] && kill "${!name}" 2>/dev/null
    done
    wait 2>/dev/null
    # KEEP_TMP=1 keeps the folder, to read what a failing run left.
    [ -n "${KEEP_TMP:-}" ] && { echo "kept $tmp"; return; }
    rm -rf "$tmp"
}

# The game's window, by its title, into $window.
find_window() {
    window=$(xdotool search --name '^Poker$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# Key presses into the game's window, by xdotool's key names.
keys() {
    xdotool windowfocus --sync "$window" key --delay 30 "$@"
}
