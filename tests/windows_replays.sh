#!/usr/bin/env bash
# The golden replays through poker-headless.exe under Wine: each must draw the
# same transcript (frame checksums included), say the same words and leave the
# same save files, byte for byte, as the Linux build's goldens hold.
# Usage: windows_replays.sh PATH/TO/poker-headless.exe REPLAY_DIR WINEPREFIX
#        (exit 77 = skipped: no Wine)
set -u
[ -f "${1:?usage: windows_replays.sh EXE REPLAY_DIR WINEPREFIX}" ] ||
    { echo "SKIP: $1 was not built"; exit 77; }
exe=$(realpath "$1")
replays=$(realpath "${2:?}")
prefix=${3:?}

# shellcheck source=windows_support.sh
. "$(dirname "$0")/windows_support.sh"
wine_ready "$prefix" || exit 77

tmp=$(mktemp -d)
trap 'wine_stop; rm -rf "$tmp"' EXIT
# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

count=0
for keys in "$replays"/*.keys; do
    name=$(basename "$keys" .keys)
    base=$replays/$name
    [ -f "$base.transcript" ] || continue
    seed=$(head -n1 "$keys" | sed -n 's/^# seed \([0-9][0-9]*\)$/\1/p')
    [ -n "$seed" ] || { fail "$name: no '# seed N' line"; continue; }
    run=$tmp/$name
    mkdir -p "$run/saves"
    [ -d "$base.before" ] && cp -p "$base.before"/. "$run/saves/" -r
    speech=()
    [ -f "$base.speech" ] && speech=(--speech "$run/speech")
    # Run in the save folder, as the goldens are made: the game names its files bare.
    (cd "$run/saves" && wine "$exe" --frames --seed "$seed" --keys "$keys" \
        --transcript "$run/transcript" "${speech[@]}" >"$run/out" 2>"$run/err")
    status=$?
    count=$((count + 1))
    [ "$status" = 0 ] || fail "$name: exit status $status: $(head -c 300 "$run/err")"
    if ! cmp -s "$run/transcript" "$base.transcript"; then
        fail "$name: the transcript differs"
        diff "$base.transcript" "$run/transcript" | head -n 6
    fi
    if [ -f "$base.speech" ] && ! cmp -s "$run/speech" "$base.speech"; then
        fail "$name: the speech differs"
        diff "$base.speech" "$run/speech" | head -n 6
    fi
    # Exactly the files of NAME.after (none without it), each byte for byte.
    expected=$tmp/expected-$name
    mkdir -p "$expected"
    [ -d "$base.after" ] && cp -r "$base.after"/. "$expected/"
    if ! diff -r "$expected" "$run/saves" >"$run/files.diff"; then
        fail "$name: the save folder differs"
        head -n 6 "$run/files.diff"
    fi
done
[ "$count" -gt 0 ] || die "no golden replays in $replays"

# Through the standard streams (a script piped in, the transcript piped out):
# binary, so no "\n" gains a "\r" on the way.
mkdir -p "$tmp/piped"
(cd "$tmp/piped" && wine "$exe" --frames --seed "$(head -n1 "$replays/round_wilds.keys" | cut -d' ' -f3)" \
    --keys - --transcript - <"$replays/round_wilds.keys" >"$tmp/piped.transcript" 2>/dev/null) ||
    fail "round_wilds through pipes: the run failed"
cmp -s "$tmp/piped.transcript" "$replays/round_wilds.transcript" ||
    fail "round_wilds through pipes: the transcript differs ($(wc -c <"$tmp/piped.transcript") bytes, wanted $(wc -c <"$replays/round_wilds.transcript"))"

# A save folder named outside ASCII: the name reaches the system whole (the
# programs run in UTF-8), and the game lands in it byte for byte.
folder=$tmp/Spiele-ü-♠
(cd "$tmp" && wine "$exe" --saves "$folder" --seed "$(head -n1 "$replays/press_game.keys" | cut -d' ' -f3)" \
    --keys "$replays/press_game.keys" >/dev/null 2>&1) || fail "--saves '$folder': the run failed"
diff -r "$replays/press_game.after" "$folder" >"$tmp/unicode.diff" 2>&1 ||
    fail "--saves '$folder': $(head -n 3 "$tmp/unicode.diff")"

# The folder is held while a save decides: a temporary left by a cut-off save
# goes then (a folder of such a name stays), and the lock leaves nothing behind.
held=$tmp/held
mkdir -p "$held/master.sve.zzzzzz.tmp"
echo "cut off" >"$held/game0.sve.abc123.tmp"
(cd "$tmp" && wine "$exe" --saves "$held" --seed "$(head -n1 "$replays/press_game.keys" | cut -d' ' -f3)" \
    --keys "$replays/press_game.keys" >/dev/null 2>&1) || fail "the save into a held folder failed"
rmdir "$held/master.sve.zzzzzz.tmp" 2>/dev/null || fail "the folder named like a temporary is gone"
diff -r "$replays/press_game.after" "$held" >"$tmp/held.diff" 2>&1 ||
    fail "after a save the folder holds more or less than the game: $(head -n 3 "$tmp/held.diff")"

# A folder named the Windows way: backslashes, missing parents, a separator at the end.
nested=$(winepath -w "$tmp/nested" 2>/dev/null)'\one\two\'
(cd "$tmp" && wine "$exe" --saves "$nested" --seed "$(head -n1 "$replays/press_game.keys" | cut -d' ' -f3)" \
    --keys "$replays/press_game.keys" >"$tmp/nested.out" 2>&1) || fail "--saves '$nested': $(head -c 300 "$tmp/nested.out")"
diff -r "$replays/press_game.after" "$tmp/nested/one/two" >"$tmp/nested.diff" 2>&1 ||
    fail "--saves '$nested': $(head -n 3 "$tmp/nested.diff")"
echo "$count golden replays run under Wine, $failures failed"
[ "$failures" = 0 ]
