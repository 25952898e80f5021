#!/usr/bin/env bash
# The Debian package: built with cpack from the install rules, checked by
# lintian, appstreamcli and desktop-file-validate, then (in CI, as root, with
# apt) installed, played from /usr/games, and removed again (even if it was
# installed before) so the next run starts clean.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
# Exit 77 (skipped) only where a validator is not installed.
set -u
build=$(realpath "$1") version=$2 app_id=$3
for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
        exit 77
    fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Its own output folder, so a run beside other builds leaves nothing behind.
if ! (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1); then
    cat "$tmp/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
deb=$(ls "$tmp"/out/poker_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no poker_${version}_*.deb in $(ls "$tmp/out")"; exit 1; }

# Errors and warnings fail; pedantic and informational notes do not, except
# that the programs must carry every hardening feature lintian looks for.
lintian --allow-root --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
    fail "lintian: $(grep -E '^[EW]:' "$tmp/lintian.log" | head -n 20)"
grep -q ' hardening-' "$tmp/lintian.log" &&
    fail "lintian on hardening: $(grep ' hardening-' "$tmp/lintian.log" | head -n 10)"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root/usr
for f in games/poker games/poker-headless; do
    [ -x "$root/$f" ] || fail "$f missing or not executable"
    file -b "$root/$f" 2>/dev/null | grep -q 'not stripped' && fail "$f is not stripped"
    # Debian's hardening, read from the program itself: relocations read-only
    # and bound at load (relro, bind-now), fortified calls, a stack protector.
    readelf -lW "$root/$f" 2>/dev/null | grep -q GNU_RELRO || fail "$f has no relro segment"
    readelf -dW "$root/$f" 2>/dev/null | grep -qE '\(FLAGS(_1)?\).*\b(BIND_NOW|NOW)\b' ||
        fail "$f is not bound at load (no bind-now)"
    symbols=$(readelf --dyn-syms -W "$root/$f" 2>/dev/null)
    grep -qE '__[a-z]+_chk\b' <<<"$symbols" || fail "$f calls no fortified function"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$f has no stack protector"
done
for f in share/man/man6/poker.6.gz share/man/man6/poker-headless.6.gz share/doc/poker/copyright \
         share/doc/poker/changelog.gz share/metainfo/$app_id.metainfo.xml \
         share/applications/$app_id.desktop; do
    [ -s "$root/$f" ] || fail "$f missing or empty"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/poker.png
    # PNG signature, then IHDR: width and height, 8 bits, RGBA.
    want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x0806' "$size" "$size")
    [ "$(od -An -tx1 -N26 "$icon" 2>/dev/null | tr -d ' \n')" = "$want" ] ||
        fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG"
done
zcat "$root/share/doc/poker/changelog.gz" | head -n 1 | grep -q "^poker ($version) " ||
    fail "the changelog's first entry is not version $version"
zcat "$root/share/man/man6/poker.6.gz" | grep -qF '\-\-saves' || fail "the man page does not tell of --saves"

metainfo=$root/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$tmp/as.log" 2>&1 ||
    fail "appstreamcli: $(cat "$tmp/as.log")"
# Pedantic too, but for the upper-case letters of the placeholder id.
grep -E '^[EWIP]:' "$tmp/as.log" | grep -qv 'cid-contains-uppercase-letter' &&
    fail "appstreamcli --pedantic: $(grep -E '^[EWIP]:' "$tmp/as.log")"
# The listing tells how the game is played now: each way in is a control the
# software centre can match, and the description names them.
controls=$(sed -n '/<supports>/,/<\/supports>/p; /<recommends>/,/<\/recommends>/p' "$metainfo")
for control in keyboard pointing touch; do
    grep -q "<control>$control</control>" <<<"$controls" || fail "the metainfo lists no $control control"
done
description=$(sed -n '/<description>/,/<\/description>/p' "$metainfo" | head -n 40)
for word in keyboard mouse touch spoken; do
    grep -qi "$word" <<<"$description" || fail "the metainfo's description does not tell of $word play"
done
grep -qi 'entirely with the keyboard' "$metainfo" && fail "the metainfo still says the game is keyboard only"
# Every release carries its notes.
awk '/<release[ >]/ { n++; open = ($0 !~ /\/>/); has = 0 }
     open && /<description>/ { has = 1 }
     /<\/release>/ { if (has) good++; open = 0 }
     END { exit !(n > 0 && good == n) }' "$metainfo" ||
    fail "a release in the metainfo has no notes: $(grep '<release ' "$metainfo")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "$metainfo" || fail "metainfo does not launch $app_id.desktop"
desktop-file-validate "$root/share/applications/$app_id.desktop" >"$tmp/df.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$tmp/df.log")"
grep -qx 'Exec=poker --saves' "$root/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not start the game with --saves"

# Installing changes the machine, so it runs only in CI (CI=true), as root
# with apt; elsewhere the checks above are the test.
if [ "${CI:-}" != true ]; then
    echo "package: CI is not true: install step not run"
elif [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    echo "package: not root (or no apt-get): install step not run"
else
    # One installer at a time on a shared machine; dpkg's own lock is waited for too.
    exec 9>/tmp/poker-package-test.lock
    flock -w 600 9 || fail "could not take the package-test lock"
    if DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
           -o DPkg::Lock::Timeout=300 "$deb" >"$tmp/apt.log" 2>&1; then
        [ "$(/usr/games/poker-headless --version)" = "poker-headless $version" ] ||
            fail "installed poker-headless --version: $(/usr/games/poker-headless --version 2>&1)"
        [ "$(/usr/games/poker --version)" = "poker $version" ] || fail "installed poker --version"
        # A short game from the installed program: one round, saved, then Exit.
        mkdir -p "$tmp/play"
        out=$(cd "$tmp/play" && printf '%s' 'x <enter> 1<enter> <enter> <wait:3000> x
              <down><down><enter> <enter> Pat<enter> <wait:6000> <up><enter> <wait:6000>' |
              HOME=$tmp/home XDG_DATA_HOME="" /usr/games/poker-headless --seed 5 --saves --keys - --transcript -)
        grep -q '^text .* "You have ' <<<"$out" && grep -q '"YOU \(WIN\|LOSE\|TIE\)!"' <<<"$out" ||
            fail "the installed game did not play a round"
        grep -q "^end program at " <<<"$(tail -n 1 <<<"$out")" || fail "the installed game did not end by itself"
        [ "$(head -n 1 "$tmp/home/.local/share/poker/game0.sve" 2>/dev/null | tr -d '\r')" = Pat ] ||
            fail "the installed game did not save into ~/.local/share/poker"
        # Each program has its own page, and each names the other.
        # (Slim images tell dpkg to leave manual pages out; nothing to read then.)
        if command -v man >/dev/null && [ -e /usr/share/man/man6/poker-headless.6.gz ]; then
            MANWIDTH=80 man poker 2>/dev/null | grep -q 'poker-headless(6)' || fail "man poker does not show its page"
            MANWIDTH=80 man poker-headless 2>/dev/null | grep -q 'KEY SCRIPTS' ||
                fail "man poker-headless does not show its page"
        fi
    else
        fail "apt-get install of the package: $(tail -n 5 "$tmp/apt.log")"
    fi
    # Removed again whatever happened above, so the next run starts clean.
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 poker \
        >"$tmp/purge.log" 2>&1 || fail "could not remove the package: $(tail -n 3 "$tmp/purge.log")"
    [ -e /usr/games/poker-headless ] && fail "/usr/games/poker-headless is still there after removal"
    flock -u 9
fi

[ "$failures" = 0 ] && echo "package test passed: $(basename "$deb")"
[ "$failures" = 0 ]
