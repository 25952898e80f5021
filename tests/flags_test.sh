#!/usr/bin/env bash
# The command line of both programs: --help, --version, unknown flags, and
# where --saves puts the saved games (a named folder, the XDG data folder,
# or, without the flag, the current directory).
# Usage: flags_test.sh POKER_HEADLESS POKER VERSION
set -u
headless=$(realpath "$1") window=$(realpath "$2") version=$3
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One round saved as "Ann" in slot 0, then Exit: writes master.sve and game0.sve.
save_keys='x <enter> 1<enter> <enter> <wait:3000> x <down><down><enter> <enter> Ann<enter>
<wait:6000> <up><enter> <wait:6000>'

# $1 = program, rest = flags; sets out, err and status.
run() {
    local prog=$1
    shift
    out=$("$prog" "$@" 2>"$tmp/err" </dev/null)
    status=$?
    err=$(cat "$tmp/err")
}

for prog in "$headless" "$window"; do
    name=$(basename "$prog")
    run "$prog" --version
    [ "$status" = 0 ] && [ "$out" = "$name $version" ] || fail "$name --version: $status '$out'"
    run "$prog" --help
    [ "$status" = 0 ] && grep -q -- '--saves \[DIR\]' <<<"$out" && grep -q '^usage: '"$name" <<<"$out" ||
        fail "$name --help: $status '$out'"
    [ -z "$err" ] || fail "$name --help wrote to stderr: $err"
    for bad in --bogus -x stray; do
        run "$prog" "$bad"
        [ "$status" = 2 ] && grep -q "^usage: $name" <<<"$err" && [ -z "$out" ] ||
            fail "$name $bad: status $status, stderr '$err'"
    done
    # A folder that cannot be made: under a plain file.
    : >"$tmp/plain"
    run "$prog" --saves "$tmp/plain/games"
    [ "$status" = 2 ] && grep -q "cannot use '$tmp/plain/games' for saved games" <<<"$err" ||
        fail "$name --saves under a file: status $status, stderr '$err'"
    run "$prog" --saves=
    [ "$status" = 2 ] || fail "$name --saves= with nothing: status $status"
done

# The window's speech rate: a whole number from -100 to 100, refused before
# any window opens otherwise.
for bad in "" 101 -101 fast 5x; do
    run "$window" --speak-rate "$bad"
    [ "$status" = 2 ] && grep -q -- '--speak-rate needs a whole number from -100 to 100' <<<"$err" ||
        fail "poker --speak-rate '$bad': status $status, stderr '$err'"
done
run "$window" --speak-rate
[ "$status" = 2 ] || fail "poker --speak-rate with nothing: status $status"
run "$window" --help
grep -q -- '--speak-rate N' <<<"$out" && grep -q 'F2' <<<"$out" ||
    fail "poker --help names neither --speak-rate nor F2: '$out'"

# $1 = folder to run in; the rest are flags and environment set by the caller.
play_save() {
    local dir=$1
    shift
    mkdir -p "$dir"
    (cd "$dir" && printf '%s' "$save_keys" | "$headless" --seed 3 --keys - "$@" >/dev/null 2>"$tmp/err")
    status=$?
}

# $1 = where the saves should be, $2 = the folder the game ran in, $3 = what.
expect_saves() {
    [ "$status" = 0 ] || fail "$3: status $status: $(cat "$tmp/err")"
    [ -f "$1/master.sve" ] && [ -f "$1/game0.sve" ] || fail "$3: no saves in $1"
    if [ -f "$1/game0.sve" ]; then
        [ "$(head -n 1 "$1/game0.sve" | tr -d '\r')" = Ann ] || fail "$3: game0.sve is not Ann's"
    fi
    if [ "$1" != "$2" ] && [ -e "$2/master.sve" ]; then
        fail "$3: saves also landed in the current directory"
    fi
}

# Without the flag: the current directory, as the old game did.
play_save "$tmp/cwd"
expect_saves "$tmp/cwd" "$tmp/cwd" "no flag"

# A named folder, made with its parents; relative to where the game starts.
play_save "$tmp/run1" --saves deep/er/games
expect_saves "$tmp/run1/deep/er/games" "$tmp/run1" "--saves DIR"
play_save "$tmp/run2" --saves="$tmp/eq/"
expect_saves "$tmp/eq" "$tmp/run2" "--saves=DIR"

# No folder named: $XDG_DATA_HOME/poker, else ~/.local/share/poker; a
# relative XDG_DATA_HOME is ignored, as the XDG rules say.
XDG_DATA_HOME=$tmp/data HOME=$tmp/home1 play_save "$tmp/run3" --saves
expect_saves "$tmp/data/poker" "$tmp/run3" "--saves with XDG_DATA_HOME"
XDG_DATA_HOME="" HOME=$tmp/home2 play_save "$tmp/run4" --saves --seed 3
expect_saves "$tmp/home2/.local/share/poker" "$tmp/run4" "--saves with HOME only"
XDG_DATA_HOME=relative HOME=$tmp/home3 play_save "$tmp/run5" --saves
expect_saves "$tmp/home3/.local/share/poker" "$tmp/run5" "--saves with a relative XDG_DATA_HOME"
[ -e "$tmp/run5/relative" ] && fail "a relative XDG_DATA_HOME was used"

# The saves folder is where loading looks too: load Ann's game back.
load=$(cd "$tmp" && printf 'x <down><enter> <enter> <wait:6000> x' |
       XDG_DATA_HOME=$tmp/data "$headless" --saves --keys - --transcript - 2>&1)
grep -q '"Ann"' <<<"$load" && grep -q '"Your money: \$' <<<"$load" ||
    fail "a game saved with --saves does not load back with --saves"

# Neither variable: a clear message, status 2.
(unset XDG_DATA_HOME HOME; "$headless" --saves >/dev/null 2>"$tmp/err")
status=$?
[ "$status" = 2 ] && grep -q 'no folder for saved games' "$tmp/err" ||
    fail "--saves without HOME: status $status, stderr '$(cat "$tmp/err")'"

# A folder name near the path limit leaves no room for the files' names: it is
# refused at start, both programs alike; one with room plays and saves.
# $1 = length: prints a path of exactly that many characters under $tmp/long.
long_path() {
    local p="$tmp/long"
    while [ $((${#p} + 201)) -lt "$1" ]; do p="$p/$(printf 'd%.0s' $(seq 200))"; done
    local rest=$(($1 - ${#p} - 1))
    printf '%s/%s' "$p" "$(printf 'e%.0s' $(seq "$rest"))"
}
for length in 4065 4085 4095; do
    dir=$(long_path "$length")
    for prog in "$headless" "$window"; do
        run "$prog" --saves "$dir"
        [ "$status" = 2 ] && grep -q "its name is too long ($length characters" <<<"$err" ||
            fail "$(basename "$prog") --saves of $length characters: status $status, stderr '${err:0:200}'"
    done
done
dir=$(long_path 4064)
play_save "$tmp/run6" --saves "$dir"
expect_saves "$dir" "$tmp/run6" "--saves of 4064 characters"

# Run as an unprivileged user (only root can switch to one): a folder it
# cannot write, or cannot make, or a current directory it cannot write, is
# refused with the reason; a folder of its own is used.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    shared=$(mktemp -d /tmp/poker-flags-XXXXXX)
    chmod 755 "$shared"
    mkdir "$shared/roots" "$shared/own"
    chown nobody "$shared/own"
    as_nobody() { setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"; }
    for c in "roots|--saves $shared/roots|Permission denied" \
             "roots|--saves $shared/roots/new|Permission denied" \
             "roots||cannot save games in the current directory: Permission denied"; do
        IFS='|' read -r where flags reason <<<"$c"
        for prog in "$headless --keys /dev/null" "$window"; do
            # shellcheck disable=SC2086
            out=$(cd "$shared/$where" && as_nobody $prog $flags 2>&1 </dev/null)
            status=$?
            [ "$status" = 2 ] && grep -q -- "$reason" <<<"$out" ||
                fail "as nobody in $where, $(basename "${prog%% *}") $flags: status $status, '$out'"
        done
    done
    out=$(cd "$shared/own" && printf '%s' "$save_keys" | as_nobody "$headless" --seed 3 --keys - 2>&1)
    status=$?
    [ "$status" = 0 ] && [ -f "$shared/own/game0.sve" ] ||
        fail "as nobody in a folder of its own: status $status, '$out'"
    rm -rf "$shared"
else
    echo "note: not root; the unprivileged-user cases are skipped"
fi

[ "$failures" = 0 ] && echo "flags test passed"
[ "$failures" = 0 ]
