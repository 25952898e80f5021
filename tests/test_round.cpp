// A whole round: holds, the dealer's keep rule, and the settling of the bet.
#include "cards/cards.h"
#include "cards/hand_eval.h"
#include "harness.h"
#include "platform/platform.h"
#include "round/round.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Value comes first, then suit, so c(13, 1) has value 13 and suit 1.
Card c(int value, int suit) { return Card {value, suit}; }

// Calls dealer_choice directly on fixed hands, with no deal or screen involved, so a failure here
// points at the keep rule itself. The Round tests below then check that a played round draws by
// the same rule.
TEST(DealerRule, KeepsByItsFourRulesInOrder)
{
    // In the "pair" row the two fives stand at positions 1 and 3, so the expected string is
    // "10100": those stay and positions 2, 4 and 5 are drawn again.
    struct {
        const char* what;
        Card cards[5];
        int wilds;
        const char* kept;  // "1" kept, "0" drawn, positions 1..5
    } cases[] = {
        {"pair", {c(5, 1), c(9, 2), c(5, 3), c(11, 4), c(13, 1)}, 0, "10100"},
        {"two pair", {c(3, 1), c(8, 2), c(3, 3), c(13, 4), c(8, 1)}, 0, "11101"},
        {"three of a kind", {c(8, 1), c(8, 2), c(13, 3), c(8, 4), c(2, 1)}, 0, "11010"},
        {"full house", {c(7, 1), c(13, 2), c(7, 3), c(13, 4), c(7, 2)}, 0, "11111"},
        {"four of a kind", {c(9, 1), c(9, 2), c(9, 3), c(3, 4), c(9, 4)}, 0, "11101"},
        {"straight", {c(9, 1), c(13, 2), c(10, 3), c(12, 4), c(11, 1)}, 0, "11111"},
        {"flush", {c(1, 1), c(2, 1), c(3, 1), c(4, 1), c(5, 1)}, 0, "11111"},
        {"straight flush", {c(2, 4), c(3, 4), c(4, 4), c(5, 4), c(6, 4)}, 0, "11111"},
        {"royal flush", {c(10, 3), c(11, 3), c(12, 3), c(13, 3), c(1, 3)}, 0, "11111"},
        {"king high", {c(13, 1), c(11, 2), c(9, 3), c(5, 4), c(3, 1)}, 0, "10000"},
        {"ace high", {c(7, 1), c(1, 2), c(12, 3), c(9, 4), c(4, 1)}, 0, "01000"},
        {"oklahoma keeps its pair", {c(3, 1), c(4, 2), c(5, 3), c(9, 4), c(9, 1)}, 0, "00011"},
        {"deuces not wild are plain", {c(2, 1), c(5, 2), c(2, 3), c(9, 4), c(13, 1)}, 0, "10100"},
        {"a wild deuce alone", {c(5, 1), c(2, 2), c(9, 3), c(11, 4), c(13, 1)}, 1, "01000"},
        {"wild deuces and a pair", {c(2, 1), c(5, 2), c(5, 3), c(2, 4), c(9, 1)}, 1, "11110"},
        {"wild flush kept whole", {c(2, 1), c(3, 3), c(6, 3), c(9, 3), c(12, 3)}, 1, "11111"},
        {"wild oklahoma keeps the deuce",
         {c(2, 1), c(5, 2), c(6, 3), c(7, 4), c(8, 1)},
         1,
         "10000"},
        {"wild mode without a deuce", {c(13, 1), c(11, 2), c(9, 3), c(5, 4), c(3, 1)}, 1, "10000"},
    };
    for (const auto& t : cases) {
        Hand hand;
        // A Hand is filled from index 1 to 5 while the table's array runs from 0 to 4, hence the i
        // - 1.
        for (int i = 1; i <= 5; i++)
            hand[i] = t.cards[i - 1];
        // Slot 0 is padding for the same 1-based positions. Despite the array's name, a nonzero
        // entry marks a card that is kept, as the string built below shows.
        int discard[6] = {0, 0, 0, 0, 0, 0};
        dealer_choice(hand, t.wilds, discard);
        std::string kept;
        for (int i = 1; i <= 5; i++)
            kept += discard[i] ? '1' : '0';
        EXPECT_EQ(kept, t.kept) << t.what;
        for (int i = 1; i <= 5; i++)
            EXPECT_EQ(hand[i].value, t.cards[i - 1].value) << t.what;  // hand untouched
    }
}

struct round_run {
    // Stays -1 unless play_game returns, so a run that ended early cannot pass for a real balance.
    float money_after = -1;
    std::vector<std::string> lines;
};

round_run play(unsigned seed, float money, int wilds, const std::string& keys)
{
    round_run r;
    // The seed is set inside the callback, right before play_game, so nothing done earlier in the
    // run can shift the deal. shadow_deal relies on this to reproduce the same cards.
    game_run g = run_function(keys, [&] {
        srand15(seed);
        r.money_after = play_game(money, wilds);
    });
    r.lines = g.lines();
    return r;
}

// Number of face-up draws of the card at position i of the row at y (its top label).
int draws_at(const round_run& r, int i, int y)
{
    // Card 3 in the row at y 15 gives "text 245 15 ". The closing space keeps y 15 from also
    // matching 150.
    std::string prefix = "text " + std::to_string(i * 100 - 60 + 5) + " " + std::to_string(y) + " ";
    int n = 0;
    for (const auto& l : r.lines)
        n += l.rfind(prefix, 0) == 0;
    // rfind with position 0 matches only at the start of the line; the comparison adds 1 or 0.
    return n;
}

bool has(const round_run& r, const std::string& s)
{
    for (const auto& l : r.lines)
        if (l == s)
            return true;
    return false;
}

TEST(Round, HoldsToggleTheirLabelAndDecideTheDraw)
{
    // 3 twice: the label is drawn and erased, and the card is replaced.
    round_run r = play(5, 100, 0, "1<enter>33<enter>x");
    // 240 is 3 * 100 - 60, the left edge of card 3. The two expected lines differ only in the
    // colour, 15 to draw the label and 0 to erase it.
    EXPECT_TRUE(has(r, "text 240 177 15 3 2 \"HOLDING\""));
    EXPECT_TRUE(has(r, "text 240 177 0 3 2 \"HOLDING\""));
    for (int i = 1; i <= 5; i++)
        EXPECT_EQ(draws_at(r, i, 15), 2) << i;

    // A held card is drawn face up once, at the deal; a replaced one is drawn a second time in the
    // same place.
    round_run all = play(5, 100, 0, "1<enter>12345<enter>x");
    for (int i = 1; i <= 5; i++)
        EXPECT_EQ(draws_at(all, i, 15), 1) << i;

    // Esc ends the holds like Enter; 0 and 6..9 do nothing.
    round_run some = play(5, 100, 0, "1<enter>0692<esc>x");
    for (int i = 1; i <= 5; i++)
        EXPECT_EQ(draws_at(some, i, 15), i == 2 ? 1 : 2) << i;
}

// Plays the same deal as the round does, to know the dealer's dealt hand.
void shadow_deal(unsigned seed, Hand dealer)
{
    srand15(seed);
    Deck deck;
    initilize_deck(deck);
    // The player's cards are never looked at, but they must be dealt in turn with the dealer's:
    // each takes a card from the deck, so skipping them would give the dealer a different hand.
    Hand player;
    for (int i = 1; i <= 5; i++) {
        player[i] = card_from_number(deal_card(deck));
        dealer[i] = card_from_number(deal_card(deck));
    }
}

TEST(Round, DealerDrawsExactlyWhatItsRuleDoesNotKeep)
{
    std::map<int, int> ranks_seen;
    for (unsigned seed = 1; seed <= 3000; seed++) {
        Hand dealer;
        shadow_deal(seed, dealer);
        // Integer division drops the last two digits of the score and leaves the rank that the
        // enumerators name.
        int rank = determine_hand(dealer, 0) / 100;
        // Straights and flushes are rare: check every one, and a sample of the rest.
        if (rank != straight && rank != flush_hand && seed % 10 != 0)
            continue;
        ranks_seen[rank]++;
        int discard[6] = {0, 0, 0, 0, 0, 0};
        dealer_choice(dealer, 0, discard);
        // All five held: the player draws nothing, so the dealer's draws follow at once.
        round_run r = play(seed, 100, 0, "1<enter>12345<enter>x");
        for (int i = 1; i <= 5; i++)
            EXPECT_EQ(draws_at(r, i, 230), discard[i] ? 1 : 2) << "seed " << seed << " pos " << i;
    }
    // Without this check the loop could pass while never meeting one of these ranks.
    for (int rank : {nothing, pair, two_pair, three_of_a_kind, straight, flush_hand})
        EXPECT_GT(ranks_seen[rank], 0) << "rank " << rank << " never dealt to the dealer";
}

TEST(Round, SettlingWinLoseTieAndTheResultLines)
{
    std::map<std::string, int> seen;
    // Stops as soon as all three outcomes have turned up; the seed limit only bounds the search.
    for (unsigned seed = 1; seed <= 1500 && seen.size() < 3; seed++) {
        // Key 2 bets 20, so 100 becomes 120 on a win, 80 on a loss and stays 100 on a tie. The
        // second Enter holds nothing.
        round_run r = play(seed, 100, 0, "2<enter><enter>x");
        std::string banner;
        for (const auto& l : r.lines)
            for (const char* b : {"\"YOU WIN!\"", "\"YOU LOSE!\"", "\"YOU TIE!\""})
                if (l.find(b) != std::string::npos)
                    banner = b;
        // Stops the test here, because a missing banner would otherwise fall through to the tie
        // branch below.
        ASSERT_FALSE(banner.empty()) << seed;
        seen[banner]++;
        if (banner == "\"YOU WIN!\"")
            EXPECT_EQ(r.money_after, 120.0f);
        else if (banner == "\"YOU LOSE!\"")
            EXPECT_EQ(r.money_after, 80.0f);
        else
            EXPECT_EQ(r.money_after, 100.0f);

        // Each result line: its caption, then the hand's name.
        int you = 0, me = 0;
        for (const auto& l : r.lines) {
            you += l.rfind("text 50 177 4 3 2 \"You have ", 0) == 0;
            me += l.rfind("text 50 392 4 3 2 \"I have ", 0) == 0;
        }
        EXPECT_EQ(you, 1);
        EXPECT_EQ(me, 1);
    }
    EXPECT_EQ(seen.size(), 3u) << "not every outcome was reached";
}

TEST(Round, LosingEverythingLeavesExactlyZero)
{
    bool lost = false;
    for (unsigned seed = 1; seed <= 50 && !lost; seed++) {
        // Key 1 bets 10, the whole balance, so a loss must leave nothing. A win or a tie leaves at
        // least 10 and the search goes on.
        round_run r = play(seed, 10, 0, "1<enter><enter>x");
        if (r.money_after < 10.0f) {
            EXPECT_EQ(r.money_after, 0.0f);
            lost = true;
        }
    }
    EXPECT_TRUE(lost);
}

TEST(Round, KeysTypedDuringTheDealersWaitEndTheBanner)
{
    // The x arrives while the dealer waits; the banner draws once and ends.
    round_run r = play(9, 100, 0, "1<enter><enter><wait:500>x");
    // The search is case-sensitive, so the "You have" result line is not counted, only the
    // banner's capitals.
    int centre = 0;
    for (const auto& l : r.lines)
        if (l.find("YOU ") != std::string::npos)
            centre++;
    EXPECT_EQ(centre, 10);  // nine yellow copies and a single pass
    EXPECT_EQ(r.lines.back().rfind("end program at ", 0), 0u);
    // 120 is the character code of x. Its read being the last line but one shows that nothing was
    // drawn after it.
    EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("key 120 at ", 0), 0u);
}

}  // namespace
