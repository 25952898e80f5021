# Shared by the Wine tests (sourced): a Wine prefix of the build's own, made
# once, and one Wine server kept up for the whole test so each run starts fast.

# $1 = the prefix folder. False (and a SKIP line) when Wine is not installed.
wine_ready() {
    local wine_bin
    for wine_bin in wine wineserver wineboot; do
        if ! command -v "$wine_bin" >/dev/null; then
            echo "SKIP: $wine_bin is not installed"
            return 1
        fi
    done
    export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64
    # No Mono or Gecko installers offered on the first start: nothing is fetched.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot could not make $WINEPREFIX"; exit 1; }
    fi
    wineserver -p >/dev/null 2>&1
    return 0
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
    return 0
}
