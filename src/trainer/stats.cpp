// The statistics of a game: the figures, their file and its CSV of the last hands.
#include "trainer/stats.h"
#include "cards/hand_eval.h"
#include "platform/textfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Folds settled hands into a game's running figures, turns the figures into a stats file and a
// CSV, and reads the stats file back. The stats text is a title, keyed lines and a hands count
// followed by the CSV, so both files share one row format. Writer and reader share the title, the
// header and these rank words; changing one makes parse_stats refuse or skip what was written with
// the old. Reading fills a separate copy first, so a failed read leaves the caller's figures
// alone. Rank arrays are indexed by a hand's score divided by 100.
const char* const rank_word[12] = {
    "nothing",    "pair",           "two_pair",       "three_of_a_kind", "straight",    "flush",
    "full_house", "four_of_a_kind", "five_of_a_kind", "straight_flush",  "royal_flush", "oklahoma",
};

namespace {

const char* const file_title = "poker statistics 1";
// The columns must keep the order of hand_row's output and of the cell numbers in parse_row.
const char* const csv_header =
    "hand,bet,dealt,held,drawn,you,dealer,result,money,you_score,dealer_score";
// Place 0 stands for no suit; parse_card searches from 1, so a ? is never taken for a suit.
const char suit_letter[5] = {'?', 'C', 'S', 'H', 'D'};

std::string amount(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string cards_text(const Card cards[5])
{
    std::string out;
    // Cards are parted by spaces, not commas, so the five stay in one CSV cell.
    for (int i = 0; i < 5; i++)
        out += (i ? " " : "") + card_text(cards[i]);
    return out;
}

bool parse_card(const std::string& t, Card& c)
{
    if (t.size() < 2 || t.size() > 3)
        return false;
    // The last character is the suit and the rest the value: "10H" splits into "10" and H, giving
    // value 10 and suit 3.
    std::string v = t.substr(0, t.size() - 1);
    char s = t.back();
    int suit = 0;
    for (int i = 1; i <= 4; i++)
        if (suit_letter[i] == s)
            suit = i;
    int value = 0;
    if (v == "A")
        value = 1;
    else if (v == "J")
        value = 11;
    else if (v == "Q")
        value = 12;
    else if (v == "K")
        value = 13;
    else
        value = std::atoi(v.c_str());
    // atoi gives 0 for text that is no number, so the range check refuses that too; c is written
    // only after the checks pass.
    if (suit == 0 || value < 1 || value > 13)
        return false;
    c = Card {value, suit};
    return true;
}

bool parse_cards(const std::string& t, Card out[5])
{
    std::istringstream in(t);
    std::string one;
    for (int i = 0; i < 5; i++)
        if (!(in >> one) || !parse_card(one, out[i]))
            return false;
    return !(in >> one);
}

std::string held_text(int held)
{
    std::string out;
    for (int p = 1; p <= 5; p++)
        if ((held >> (p - 1)) & 1)
            out += static_cast<char>('0' + p);
    return out.empty() ? "-" : out;
}

// Undoes held_text: "125" sets bits 1, 2 and 16, giving 19. A repeated digit sets the same bit
// again, and a character outside 1 to 5 gives -1, which parse_row refuses.
int parse_held(const std::string& t)
{
    if (t == "-")
        return 0;
    int held = 0;
    for (char c : t) {
        if (c < '1' || c > '5')
            return -1;
        held |= 1 << (c - '1');
    }
    return held;
}

const char* result_word(int winner) { return winner == 1 ? "win" : winner == 0 ? "lose" : "tie"; }

std::string hand_row(const hand_record& h)
{
    std::string row = std::to_string(h.number) + "," + amount(h.bet) + "," + cards_text(h.dealt) +
        "," + held_text(h.held) + "," + cards_text(h.drawn) + ",";
    // The rank is the score without its last two digits, so 315 gives 3, three_of_a_kind.
    int you = h.player_score / 100, dealer = h.dealer_score / 100;
    row += std::string(you >= 0 && you < 12 ? rank_word[you] : "?") + ",";
    row += std::string(dealer >= 0 && dealer < 12 ? rank_word[dealer] : "?") + ",";
    row += std::string(result_word(h.winner)) + "," + amount(h.money) + ",";
    row += std::to_string(h.player_score) + "," + std::to_string(h.dealer_score);
    return row;
}

// Cells 5 and 6, the rank words, are not read: they follow from the scores in cells 9 and 10. On
// failure h may be partly filled, so the caller must drop it.
bool parse_row(const std::string& line, hand_record& h)
{
    std::vector<std::string> f;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        f.push_back(cell);
    if (f.size() != 11 || !parse_cards(f[2], h.dealt) || !parse_cards(f[4], h.drawn))
        return false;
    h.number = std::atoll(f[0].c_str());
    h.bet = std::atof(f[1].c_str());
    h.held = parse_held(f[3]);
    h.winner = f[7] == "win" ? 1 : f[7] == "lose" ? 0 : f[7] == "tie" ? 2 : -1;
    h.money = std::atof(f[8].c_str());
    h.player_score = std::atoi(f[9].c_str());
    h.dealer_score = std::atoi(f[10].c_str());
    return h.held >= 0 && h.winner >= 0;
}

bool write_file(const std::string& name, const std::string& text)
{
    text_out out;
    out.crlf = false;
    if (!text_open_replace(out, name.c_str()))
        return false;
    text_write(out, text.c_str());
    return text_commit(out);
}

}  // namespace

std::string card_text(Card c)
{
    static const char* const values[14] = {"?", "A", "2", "3",  "4", "5", "6",
                                           "7", "8", "9", "10", "J", "Q", "K"};
    bool ok = c.value >= 1 && c.value <= 13 && c.suit >= 1 && c.suit <= 4;
    return ok ? std::string(values[c.value]) + suit_letter[c.suit] : "?";
}

void record_hand(game_stats& s, const hand_record& hand, const double chances[12])
{
    s.played++;
    if (hand.winner == 1) {
        s.won++;
        // The size of a win is the bet, not the change in money.
        if (hand.bet > s.biggest_win)
            s.biggest_win = hand.bet;
    } else if (hand.winner == 0) {
        s.lost++;
    } else {
        s.tied++;
    }
    int rank = hand.player_score / 100;
    if (rank >= 0 && rank < 12)
        s.seen[rank]++;
    // Chances add up to expected counts: a rank with chance 0.05 in each of 20 hands adds 1.0, to
    // set beside seen.
    for (int r = 0; r < 12; r++)
        s.expected[r] += chances[r];
    s.money.push_back(hand.money);
    // One entry is added per call, so dropping one is enough to keep the limit.
    if (s.money.size() > static_cast<size_t>(kept_money))
        s.money.erase(s.money.begin());
    s.last.push_back(hand);
    if (s.last.size() > static_cast<size_t>(kept_hands))
        s.last.pop_front();
}

std::string stats_text(const game_stats& s)
{
    std::string t = std::string(file_title) + "\n";
    if (s.saved)
        t += "saved " + amount(s.saved_money) + " " + std::to_string(s.saved_wilds) + "\n";
    t += "played " + std::to_string(s.played) + "\nwon " + std::to_string(s.won) + "\nlost " +
        std::to_string(s.lost) + "\ntied " + std::to_string(s.tied) + "\nbiggest_win " +
        amount(s.biggest_win) + "\n";
    // Lines starting with # pass parse_stats unread, since "#" matches none of its keys.
    t += "# each final hand: times seen, then times expected (its chances summed over the holds "
         "made)\n";
    for (int r = 0; r < 12; r++) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "rank %s %lld %.6f\n", rank_word[r], s.seen[r],
                      s.expected[r]);
        t += buf;
    }
    t += "# the money after each hand, oldest first\nmoney";
    for (double m : s.money)
        t += " " + amount(m);
    // The count must be the last keyed line: parse_stats leaves its loop on reading it and takes
    // the next line as the CSV header.
    t += "\n# the last hands, as in gameN.csv\nhands " + std::to_string(s.last.size()) + "\n";
    return t + stats_csv(s);
}

std::string stats_csv(const game_stats& s)
{
    std::string t = std::string(csv_header) + "\n";
    for (const hand_record& h : s.last)
        t += hand_row(h) + "\n";
    return t;
}

bool parse_stats(const std::string& text, game_stats& out)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != file_title)
        return false;
    game_stats s;
    // -1 means no hands line yet; a valid count, 0 included, ends the loop.
    long long hands = -1;
    while (hands < 0 && std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "saved") {
            // Counts as saved only when both numbers are there; otherwise on_loaded will not
            // accept the figures.
            s.saved = static_cast<bool>(words >> s.saved_money >> s.saved_wilds);
        } else if (key == "played") {
            words >> s.played;
        } else if (key == "won") {
            words >> s.won;
        } else if (key == "lost") {
            words >> s.lost;
        } else if (key == "tied") {
            words >> s.tied;
        } else if (key == "biggest_win") {
            words >> s.biggest_win;
        } else if (key == "rank") {
            std::string name;
            long long seen = 0;
            double expected = 0;
            if (!(words >> name >> seen >> expected))
                return false;
            // A name that matches no rank is passed over, while a line short of its numbers fails
            // the whole read.
            for (int r = 0; r < 12; r++)
                if (name == rank_word[r]) {
                    s.seen[r] = seen;
                    s.expected[r] = expected;
                }
        } else if (key == "money") {
            double m;
            while (words >> m && s.money.size() < static_cast<size_t>(kept_money))
                s.money.push_back(m);
        } else if (key == "hands") {
            if (!(words >> hands) || hands < 0 || hands > kept_hands)
                return false;
        }
    }
    if (hands < 0 || !std::getline(in, line) || line != csv_header)
        return false;
    for (long long i = 0; i < hands; i++) {
        hand_record h;
        if (!std::getline(in, line) || !parse_row(line, h))
            return false;
        s.last.push_back(h);
    }
    out = s;
    return true;
}

std::string stats_file_name(int slot) { return "game" + std::to_string(slot) + ".stats"; }
std::string csv_file_name(int slot) { return "game" + std::to_string(slot) + ".csv"; }

bool write_stats_files(int slot, const game_stats& s)
{
    // The CSV is attempted only after the stats file is written, so false can mean that the first
    // is new and the second is not.
    return write_file(stats_file_name(slot), stats_text(s)) &&
        write_file(csv_file_name(slot), stats_csv(s));
}

bool read_stats_file(int slot, game_stats& s)
{
    text_in in;
    if (!text_open_read(in, stats_file_name(slot).c_str()))
        return false;
    std::string text;
    // Ours are far smaller; a huge file is not one of ours.
    for (int c; (c = text_getc(in)) != -1 && text.size() < (1u << 20);)
        text += static_cast<char>(c);
    text_close(in);
    return parse_stats(text, s);
}
