// The trainer's text: the runner's report, the panel's lines, the spoken words.
#include "trainer/report.h"
#include "cards/hand_eval.h"

#include <cstdio>

namespace {

// Turns odds, advice and game statistics into text for three uses: report lines, a panel and
// spoken sentences. The report writes all ranks with plain percentages, while the panel and the
// speech skip ranks that cannot come up and mark very small chances. The functions keep no state
// and build their strings from their arguments. A null hand, odds or advice pointer drops the
// parts that need it, and advice must come sorted best first, because entry 0 is taken as the
// advised hold.
std::string amount(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "$%.0f", v);
    return buf;
}

std::string spoken_card(Card c)
{
    static const char* const values[14] = {"?", "ace", "2", "3",  "4",    "5",     "6",
                                           "7", "8",   "9", "10", "jack", "queen", "king"};
    static const char* const suits[5] = {"?", "clubs", "spades", "hearts", "diamonds"};
    // Card {0, 0} and anything else out of range becomes "?" before it can index past a table.
    if (c.value < 1 || c.value > 13 || c.suit < 1 || c.suit > 4)
        return "?";
    return std::string(values[c.value]) + " of " + suits[c.suit];
}

std::string spoken_hold(const Hand dealt, hold_mask held)
{
    std::string out;
    int n = 0;
    for (int p = 1; p <= 5; p++)
        if ((held >> (p - 1)) & 1) {
            // n counts the cards named so far, so a comma precedes each card but the first; held 5
            // (binary 101) names positions 1 and 3.
            out += (n++ ? ", " : "") + spoken_card(dealt[p]);
        }
    return n ? out : "nothing, drawing five";
}

// A chance as the panel shows it: one that can happen never shows as 0.00%.
std::string shown_chance(long long count, long long total)
{
    double chance = static_cast<double>(count) / static_cast<double>(total);
    // Below 0.00005 two decimals would round to 0.00%: one draw out of 1533939 is about 0.00000065
    // and shows as <0.01%, while a count of zero still shows 0.00%.
    return count > 0 && chance < 0.00005 ? "<0.01%" : percent(chance);
}

std::string odds_words(const draw_odds& odds, const char* sep, bool spoken)
{
    std::string out;
    bool first = true;
    for (int r = 11; r >= 0; r--) {
        if (odds.count[r] == 0)
            continue;
        std::string p = shown_chance(odds.count[r], odds.total);
        // Speech gets words for signs: "4.75%" loses its last character and gains " percent", and
        // the "<" form is replaced whole.
        if (spoken)
            p = p[0] == '<' ? "under 0.01 percent" : p.substr(0, p.size() - 1) + " percent";
        out += (first ? "" : sep) + std::string(hand_name[r]) + " " + p;
        first = false;
    }
    return out;
}

}  // namespace

std::string percent(double chance)
{
    char buf[32];
    // Adding 0.0 turns a negative zero into plain zero; a small negative such as -0.00001 still
    // prints as "-0.00%" and is caught below.
    std::snprintf(buf, sizeof buf, "%.2f%%", chance * 100.0 + 0.0);
    // No "-0.00%": a sum that rounds to nothing is nothing.
    std::string s = buf;
    return s == "-0.00%" ? "0.00%" : s;
}

// Bit p - 1 becomes the digit p, so held 19 (binary 10011) gives "125".
std::string held_positions(hold_mask held)
{
    std::string out;
    for (int p = 1; p <= 5; p++)
        if ((held >> (p - 1)) & 1)
            out += static_cast<char>('0' + p);
    return out.empty() ? "-" : out;
}

std::string held_cards_text(const Hand dealt, hold_mask held)
{
    std::string out;
    for (int p = 1; p <= 5; p++)
        if ((held >> (p - 1)) & 1)
            out += (out.empty() ? "" : " ") + card_text(dealt[p]);
    return out.empty() ? "nothing" : out;
}

// All twelve ranks are written, zero or not, so odds lines have the same fields in the same order.
// The total is at least 1, since odds_of_hold counts one hand even when nothing is drawn.
static std::string odds_line(const draw_odds& odds)
{
    std::string out = "draws " + std::to_string(odds.total);
    for (int r = 0; r < 12; r++)
        out += " " + std::string(rank_word[r]) + "=" +
            percent(static_cast<double>(odds.count[r]) / static_cast<double>(odds.total));
    return out;
}

// best must be the odds of advice.holds[0], which is how on_dealt works them out; the last line
// labels them with that hold's positions.
std::string dealt_report(long long number, const Hand dealt, int have_wilds,
                         const hold_advice& advice, const draw_odds& best)
{
    std::string out = "hand " + std::to_string(number) + " dealt";
    for (int p = 1; p <= 5; p++)
        out += " " + card_text(dealt[p]);
    out += have_wilds ? " deuces wild\n" : " deuces not wild\n";
    for (const hold_result& h : advice.holds)
        out += "hold " + held_positions(h.held) + " net " + percent(h.net) + " win " +
            percent(h.win) + " lose " + percent(h.lose) + " tie " + percent(h.tie) + " error " +
            percent(h.error) + "\n";
    const hold_result& top = advice.holds[0];
    out += "advice " + held_positions(top.held) + " " + held_cards_text(dealt, top.held) + " net " +
        percent(top.net) + " rounds " + std::to_string(advice.rounds) + "\n";
    out += "odds " + held_positions(top.held) + " " + odds_line(best) + "\n";
    return out;
}

std::string held_report(hold_mask held, const draw_odds& odds)
{
    return "held " + held_positions(held) + " " + odds_line(odds) + "\n";
}

std::vector<std::string> panel_lines(const Hand* dealt, hold_mask held, bool drawn,
                                     const draw_odds* odds, const hold_advice* advice,
                                     const game_stats& stats)
{
    std::vector<std::string> lines;
    lines.push_back("Trainer (F10 off, Shift+F10 says)");
    if (dealt && odds) {
        // Only the label depends on drawn; held and odds must belong together, since the ranks
        // below are listed as this hold's.
        lines.push_back((drawn ? "Held " : "Holding ") + held_cards_text(*dealt, held) + ":");
        for (int r = 11; r >= 0; r--)
            if (odds->count[r])
                lines.push_back("  " + std::string(hand_name[r]) + " " +
                                shown_chance(odds->count[r], odds->total));
    }
    if (dealt && advice) {
        const hold_result& top = advice->holds[0];
        lines.push_back("Best hold: " + held_cards_text(*dealt, top.held));
        lines.push_back("  wins " + percent(top.win) + ", loses " + percent(top.lose));
    }
    if (!dealt)
        lines.push_back("No hand dealt yet");
    lines.push_back("This game: " + std::to_string(stats.played) +
                    (stats.played == 1 ? " hand" : " hands"));
    lines.push_back("  won " + std::to_string(stats.won) + ", lost " + std::to_string(stats.lost) +
                    ", tied " + std::to_string(stats.tied));
    if (stats.won)
        lines.push_back("  biggest win " + amount(stats.biggest_win));
    // The list is empty before the first recorded hand, and back() on an empty vector is
    // undefined.
    if (!stats.money.empty())
        lines.push_back("  money " + amount(stats.money.back()));
    return lines;
}

std::string spoken_words(const Hand* dealt, hold_mask held, const draw_odds* odds,
                         const hold_advice* advice, const game_stats& stats)
{
    std::string out;
    if (dealt && odds)
        out += "Holding " + spoken_hold(*dealt, held) +
            ". After the draw: " + odds_words(*odds, ", ", true) + ". ";
    if (dealt && advice) {
        const hold_result& top = advice->holds[0];
        // percent() ends in one % sign, which the substr calls below cut off so that the word can
        // be spoken instead.
        std::string win = percent(top.win), lose = percent(top.lose);
        out += "Best hold: " + spoken_hold(*dealt, top.held) + ", wins " +
            win.substr(0, win.size() - 1) + " percent, loses " + lose.substr(0, lose.size() - 1) +
            " percent. ";
    }
    if (!dealt)
        out += "No hand dealt yet. ";
    out += "This game: " + std::to_string(stats.played) + " hands, " + std::to_string(stats.won) +
        " won, " + std::to_string(stats.lost) + " lost, " + std::to_string(stats.tied) + " tied.";
    return out;
}
