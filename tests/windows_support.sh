# shellcheck shell=bash
# Shared by the Wine tests (sourced): a Wine prefix of the build's own, made
# once, and one Wine server kept up for the whole test so each run starts fast.
# A test with a window calls wine_ready once its X server is up: the session's
# desktop keeps the display it started with.

# $1 = the prefix folder. False (and a SKIP line) when Wine is not installed.
wine_ready() {
    local wine_bin
    for wine_bin in wine wineserver wineboot; do
        if ! command -v "$wine_bin" >/dev/null; then
            echo "SKIP: $wine_bin is not installed"
            return 1
        fi
    done
    mkdir -p "$1"
    export WINEPREFIX WINEDEBUG=-all WINEARCH=win64
    WINEPREFIX=$(cd "$1" && pwd)  # Wine takes only an absolute path
    # No Mono or Gecko installers offered on the first start: nothing is fetched.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot could not make $WINEPREFIX"; exit 1; }
        # Its session's desktop took the display of the moment (perhaps none):
        # the test's own programs start a session of their own.
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
    fi
    wineserver -p >/dev/null 2>&1
    wine_started=1
    return 0
}

# Ends the server of the test's own prefix (never one the user runs).
wine_stop() {
    [ "${wine_started:-0}" = 1 ] && wineserver -k >/dev/null 2>&1
    wine_started=0
    return 0
}

# The common start of a test of the Windows window (script_support.sh sourced
# too): the folder $tmp, removed at exit after the game ($poker_pid), Wine's
# server and the X server are ended; an X server of its own, then the Wine
# prefix $1 on it. Exits 77 without Wine.
wine_window_test_start() {
    tmp=$(mktemp -d)
    xvfb_pid=""
    poker_pid=""
    trap wine_window_test_cleanup EXIT
    start_xvfb "$tmp"
    wine_ready "$1" || exit 77
}

wine_window_test_cleanup() {
    [ -n "$poker_pid" ] && kill "$poker_pid" 2>/dev/null
    wine_stop
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
