# Shared by the shell-driven tests (sourced): failures counted, polling waits.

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
