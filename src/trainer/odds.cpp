// Draw odds by enumeration and the hold advisor by played-out rounds, both
// through determine_hand and the dealer's own rule (dealer_choice).
#include "trainer/odds.h"
#include "cards/hand_eval.h"
#include "round/round.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool dealt_number(const Hand dealt, int n)
{
    Card c = card_from_number(n);
    for (int p = 1; p <= 5; p++)
        if (dealt[p].value == c.value && dealt[p].suit == c.suit)
            return true;
    return false;
}

// The 47 cards the player has not seen, in card-number order.
int unseen_cards(const Hand dealt, Card out[52])
{
    int n = 0;
    for (int k = 1; k <= 52; k++)
        if (!dealt_number(dealt, k))
            out[n++] = card_from_number(k);
    return n;
}

int held_cards(hold_mask held)
{
    int n = 0;
    for (int p = 0; p < 5; p++)
        n += (held >> p) & 1;
    return n;
}

// splitmix64: small, fast, and of its own, so the game's generator is never touched.
struct advice_random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..n - 1; the bias of a 64-bit multiply is far below anything measured here.
    int below(int n)
    {
        return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }
};

}  // namespace

draw_odds odds_of_hold(const Hand dealt, hold_mask held, int have_wilds)
{
    draw_odds odds;
    Card unseen[52];
    int n = unseen_cards(dealt, unseen);
    Hand hand;
    hand[0] = Card {0, 0};
    int open[5];
    int k = 0;
    for (int p = 1; p <= 5; p++) {
        hand[p] = dealt[p];
        if (!((held >> (p - 1)) & 1))
            open[k++] = p;
    }
    // Every k-card subset of the unseen cards, as ascending indices; only the
    // positions whose card changes are written again.
    int pick[5];
    for (int i = 0; i < k; i++) {
        pick[i] = i;
        hand[open[i]] = unseen[i];
    }
    while (true) {
        odds.count[determine_hand(hand, have_wilds) / 100]++;
        odds.total++;
        int i = k - 1;
        while (i >= 0 && pick[i] == n - k + i)
            i--;
        if (i < 0)
            break;
        hand[open[i]] = unseen[++pick[i]];
        for (int j = i + 1; j < k; j++) {
            pick[j] = pick[j - 1] + 1;
            hand[open[j]] = unseen[pick[j]];
        }
    }
    return odds;
}

void advise_holds(const Hand dealt, int have_wilds, hold_advice& out, int rounds)
{
    Card unseen[52];
    int n = unseen_cards(dealt, unseen);
    std::uint64_t seed = static_cast<std::uint64_t>(have_wilds != 0);
    for (int p = 1; p <= 5; p++)
        seed = seed * 131 + static_cast<std::uint64_t>(dealt[p].suit * 16 + dealt[p].value);
    advice_random random {seed};

    long long wins[hold_count] = {}, losses[hold_count] = {};
    int open[hold_count][5], open_count[hold_count];
    // Each hold's hand with its held cards in place; a round writes only the drawn ones.
    Hand player[hold_count];
    for (hold_mask h = 0; h < hold_count; h++) {
        open_count[h] = 0;
        player[h][0] = Card {0, 0};
        for (int p = 1; p <= 5; p++) {
            player[h][p] = dealt[p];
            if (!((h >> (p - 1)) & 1))
                open[h][open_count[h]++] = p;
        }
    }
    // Holding all five draws nothing: one evaluation does for every round.
    const hold_mask all = hold_count - 1;
    int standing = determine_hand(player[all], have_wilds);

    for (int r = 0; r < rounds; r++) {
        // The first 15 cards of a fresh order of the unseen: the dealer's five,
        // the dealer's draw, the player's draw. Any fixed places in a random
        // order deal as the table's deck does.
        for (int i = 0; i < 15; i++)
            std::swap(unseen[i], unseen[i + random.below(n - i)]);
        Hand dealer;
        dealer[0] = Card {0, 0};
        for (int p = 1; p <= 5; p++)
            dealer[p] = unseen[p - 1];
        int keep[6] = {0, 0, 0, 0, 0, 0};
        dealer_choice(dealer, have_wilds, keep);
        int next = 5;
        for (int p = 1; p <= 5; p++)
            if (!keep[p])
                dealer[p] = unseen[next++];
        int dealer_score = determine_hand(dealer, have_wilds);

        for (hold_mask h = 0; h < hold_count; h++) {
            for (int i = 0; i < open_count[h]; i++)
                player[h][open[h][i]] = unseen[10 + i];
            int score = h == all ? standing : determine_hand(player[h], have_wilds);
            wins[h] += score > dealer_score;
            losses[h] += score < dealer_score;
        }
    }

    out.rounds = rounds;
    for (hold_mask h = 0; h < hold_count; h++) {
        hold_result& r = out.holds[h];
        double w = static_cast<double>(wins[h]) / rounds,
               l = static_cast<double>(losses[h]) / rounds;
        r.held = h;
        r.win = w;
        r.lose = l;
        r.tie = 1.0 - w - l;
        r.net = w - l;
        // The result is +1, -1 or 0: its variance is P(win) + P(lose) - net^2.
        double variance = std::max(0.0, w + l - r.net * r.net);
        r.error = std::sqrt(variance / rounds);
    }
    std::stable_sort(out.holds, out.holds + hold_count,
                     [](const hold_result& a, const hold_result& b) {
                         if (a.net != b.net)
                             return a.net > b.net;
                         return held_cards(a.held) > held_cards(b.held);
                     });
}
