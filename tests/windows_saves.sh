#!/usr/bin/env bash
# Copies of poker-headless.exe under Wine on one save folder, with a reader
# browsing Load Game the whole time: every save announced with "GAME SAVED!"
# is in the folder afterwards. And links planted at the lock and at a
# temporary never lead a save to delete or write what they point to; a
# folder at the lock and a name Windows would change are refused with words.
# Usage: windows_saves.sh PATH/TO/poker-headless.exe WINEPREFIX   (exit 77 = skipped)
set -u
[ -f "${1:?usage: windows_saves.sh EXE WINEPREFIX}" ] || { echo "SKIP: $1 was not built"; exit 77; }
exe=$(realpath "$1")
prefix=${2:?}

# shellcheck source=windows_support.sh
. "$(dirname "$0")/windows_support.sh"
wine_ready "$prefix" || exit 77
tmp=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "kept: $tmp"
reader_pid=
trap '[ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null; wine_stop; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
# shellcheck source=script_support.sh
. "$(dirname "$0")/script_support.sh"

# One round, so the in-game menu with "Save Game" is up; then each save goes
# to the last row of the chooser (the slot after the highest), named NAME.
writer_keys() {
    printf 'x <enter> 1<enter> <enter> <wait:3000> x\n'
    local name
    for name in "$@"; do
        printf '<down><down><enter> <up><enter> '
        printf '<bksp>%.0s' $(seq 15)
        printf '%s<enter> <wait:6000>\n' "$name"
    done
}
# How often a transcript shows "GAME SAVED!" (drawn a letter at a time, at size 5).
announced_in() {
    awk '$1 == "text" && $6 == 5 { sub(/^[^"]*"/, ""); sub(/"$/, ""); printf "%s", $0 }' "$1" |
        grep -o 'GAME SAVED!' | wc -l
}
# The main menu's Load Game, its chooser (every file read), Esc, again and again.
python3 -c "print('x ' + '<down><enter><esc> ' * 20000)" >"$tmp/reader.keys"

# $1 = the folder, then the writers' name lists as "A1 A2 ..." words.
race() {
    local folder=$1 n=0 w pids=()
    shift
    # A game there from the start, so the reader's chooser reads files all along.
    mkdir -p "$folder"
    printf '0\r\n' >"$folder/master.sve"
    printf 'Old\r\n0\r\n100\r\n' >"$folder/game0.sve"
    (cd "$tmp" && exec wine "$exe" --saves "$folder" --keys "$tmp/reader.keys" >/dev/null 2>&1) &
    reader_pid=$!
    sleep 1
    for w in "$@"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        writer_keys $w >"$tmp/writer$n.keys"
        (cd "$tmp" && exec wine "$exe" --seed "$n" --saves "$folder" --keys "$tmp/writer$n.keys" \
            --transcript "$tmp/writer$n.out" 2>"$tmp/writer$n.err") &
        pids+=($!)
    done
    for w in "${pids[@]}"; do wait "$w"; done
    kill -0 "$reader_pid" 2>/dev/null || fail "$(basename "$folder"): the reader ended before the writers"
    kill "$reader_pid" 2>/dev/null
    wait "$reader_pid" 2>/dev/null
    reader_pid=
    local names announced=0 found want
    names=$(printf '%s\n' Old "$@" | tr ' ' '\n' | sort)
    for n in $(seq "$#"); do
        announced=$((announced + $(announced_in "$tmp/writer$n.out")))
    done
    found=$(for f in "$folder"/game*.sve; do head -n1 "$f" | tr -d '\r'; done | sort | tr '\n' ' ')
    want=$(echo "$names" | tr '\n' ' ')
    [ "$announced" = "$(($(echo "$names" | wc -l) - 1))" ] ||
        fail "$(basename "$folder"): $announced saves announced, wanted every one: $(cat "$tmp"/writer*.err)"
    [ "$found" = "$want" ] || fail "$(basename "$folder"): the folder holds '$found', wanted '$want'"
    [ "$(head -c1 "$folder/master.sve")" = "$(($(echo "$names" | wc -l) - 1))" ] ||
        fail "$(basename "$folder"): the directory says $(head -c1 "$folder/master.sve")"
}
race "$tmp/two" "Ann Bea Cid Dot Eve Fay"
race "$tmp/three" "Gus Hal Ivy Jan" "Kim Lee Max Ned"

# One save from the in-game menu into FOLDER ($1); its stderr in $tmp/one.err,
# the number of "GAME SAVED!" shown in $saved.
save_once() {
    writer_keys Zed >"$tmp/one.keys"
    (cd "$tmp" && wine "$exe" --seed 1 --saves "$1" --keys "$tmp/one.keys" \
        --transcript "$tmp/one.out" 2>"$tmp/one.err")
    saved=$(announced_in "$tmp/one.out")
}
planted() {
    rm -rf "$tmp/planted" "$tmp/victim"
    mkdir -p "$tmp/planted"
    echo "keep me" >"$tmp/victim"
}

# A link at the lock: the file it points to stays, and the save is refused with words.
planted
ln -s ../victim "$tmp/planted/poker.lock"
save_once "$tmp/planted"
[ "$(cat "$tmp/victim" 2>/dev/null)" = "keep me" ] || fail "a link at the lock: the file it points to is gone"
[ "$saved" = 0 ] || fail "a link at the lock: the save was announced"
grep -q "Game not saved: something other than a lock file stands at poker.lock" "$tmp/one.err" ||
    fail "a link at the lock: no word of it: $(cat "$tmp/one.err")"
[ -L "$tmp/planted/poker.lock" ] || fail "a link at the lock: the link itself is gone"

# A folder at the lock: refused at once with the same words, not after a wait.
planted
mkdir "$tmp/planted/poker.lock"
start=$(now_ms)
save_once "$tmp/planted"
[ "$saved" = 0 ] || fail "a folder at the lock: the save was announced"
grep -q "Game not saved: something other than a lock file" "$tmp/one.err" ||
    fail "a folder at the lock: no word of it: $(cat "$tmp/one.err")"
[ $(($(now_ms) - start)) -lt 4000 ] || fail "a folder at the lock: the save waited $(($(now_ms) - start)) ms"

# A link named as a cut-off save's temporary: the sweep leaves it and what it points to.
planted
ln -s ../victim "$tmp/planted/game0.sve.abc123.tmp"
echo "cut off" >"$tmp/planted/game1.sve.zzz999.tmp"
save_once "$tmp/planted"
[ "$saved" = 1 ] || fail "a link at a temporary: the save failed: $(cat "$tmp/one.err")"
[ "$(cat "$tmp/victim" 2>/dev/null)" = "keep me" ] || fail "a link at a temporary: the file it points to is gone"
[ -L "$tmp/planted/game0.sve.abc123.tmp" ] || fail "a link at a temporary: the link is gone"
[ ! -e "$tmp/planted/game1.sve.zzz999.tmp" ] || fail "a cut-off save's temporary was not removed"
[ ! -e "$tmp/planted/poker.lock" ] || fail "the lock file stayed behind"

# Names Windows would change (dots and spaces at the end) or that skip its checks.
for name in "x. " "x." "sub /y" '\\?\C:\poker'; do
    (cd "$tmp" && wine "$exe" --saves "$name" --keys "$tmp/one.keys" >/dev/null 2>"$tmp/name.err")
    status=$?
    [ "$status" = 2 ] || fail "--saves '$name': exit status $status, wanted 2"
    grep -q "cannot use" "$tmp/name.err" || fail "--saves '$name': no reason given: $(cat "$tmp/name.err")"
done

echo "windows saves: $failures failed"
[ "$failures" = 0 ]
