#!/usr/bin/env bash
# A whole game's --speech, played by the headless runner, read as a blind
# player hears it: hands by owner (never "top row"), no "chosen", a result
# with the money, the screen's "Dueces" said as "Deuces", and no line said
# twice in a row (a typed letter may be: a name may have two of one letter).
# Usage: speech_game_test.sh PATH/TO/poker-headless KEYS
set -u
runner=${1:?usage: speech_game_test.sh PATH/TO/poker-headless KEYS}
keys=${2:?usage: speech_game_test.sh PATH/TO/poker-headless KEYS}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
seed=$(sed -n 's/^# seed \([0-9]*\).*/\1/p' "$keys" | head -n1)
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

"$runner" --seed "${seed:-1}" --keys "$keys" --saves "$tmp/saves" --speech "$tmp/said.txt" \
    >/dev/null || fail "the runner failed"
[ -s "$tmp/said.txt" ] || fail "nothing was said"

grep -n -i 'top row\|bottom row' "$tmp/said.txt" && fail 'a hand was said by its row'
grep -n -i 'chosen' "$tmp/said.txt" && fail 'the arrow was said as "chosen"'
grep -n 'Dueces' "$tmp/said.txt" && fail '"Dueces" was said as spelt'
results=$(grep -cE '^(You win|You lose|A tie)' "$tmp/said.txt")
with_money=$(grep -cE '^(You (win|lose) \$[0-9]+\. |A tie\. )You have \$[0-9]+\.$' "$tmp/said.txt")
[ "$results" -gt 0 ] || fail 'no result was said'
[ "$results" -eq "$with_money" ] || fail 'a result line lacks the amount or the money'
grep -qx "Dealer's hand: face down" "$tmp/said.txt" || fail "the dealer's hand is never face down"
grep -qE '^Your hand: ' "$tmp/said.txt" || fail 'the player never hears "Your hand"'
grep -qE '^Dealer keeps ' "$tmp/said.txt" || fail 'the dealer'"'"'s keep is never said'
awk 'length($0) > 1 && $0 == last { print NR ": " $0; bad = 1 } { last = $0 } END { exit bad }' \
    "$tmp/said.txt" || fail 'a line was said twice in a row'

if [ "$fails" -ne 0 ]; then
    echo "--- said:"
    cat "$tmp/said.txt"
    exit 1
fi
echo "ok: $(wc -l <"$tmp/said.txt") lines"
