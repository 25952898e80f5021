// The whole program under random key scripts (seeded, so a failure replays
// exactly), saves and loads included, with invariants read from the transcript.
#include "backends/headless/headless.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keys weighted towards the ones the screens use.
std::vector<std::string> random_keys(unsigned seed, size_t count)
{
    std::mt19937 gen(seed);
    struct choice {
        int weight;
        const char* keys;
    } mix[] = {
        {20, "12345"}, {4, "06789"}, {26, "\r"},
        {2, "\x1b"},   {14, "UD"},   {10, "abcdefghijklmnopqrstuvwxyzHPS "},
        {4, "\b"},     {2, "X"},     {3, "?"},
        {1, "W"},
    };
    int total = 0;
    for (const auto& m : mix)
        total += m.weight;
    std::vector<std::string> out;
    out.reserve(count);
    while (out.size() < count) {
        int pick = std::uniform_int_distribution<int>(0, total - 1)(gen);
        const choice* m = mix;
        while (pick >= m->weight)
            pick -= (m++)->weight;
        std::string set = m->keys;
        char k = set[std::uniform_int_distribution<size_t>(0, set.size() - 1)(gen)];
        switch (k) {
        case '\r':
            out.push_back("<enter>");
            break;
        case '\x1b':
            out.push_back("<esc>");
            break;
        case '\b':
            out.push_back("<bksp>");
            break;
        case 'U':
            out.push_back("<up>");
            break;
        case 'D':
            out.push_back("<down>");
            break;
        case 'X':
            out.push_back("<del>");
            break;
        case ' ':
            out.push_back("<space>");
            break;
        case '?':
            out.push_back(
                "<code:" + std::to_string(std::uniform_int_distribution<int>(1, 255)(gen)) + ">");
            break;
        case 'W':
            out.push_back(
                "<wait:" + std::to_string(std::uniform_int_distribution<int>(1, 3000)(gen)) + ">");
            break;
        default:
            out.push_back(std::string(1, k));
        }
    }
    return out;
}

// Decimal digit strings compared as numbers.
bool not_greater(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

std::string quoted(const std::string& line)
{
    size_t q = line.find('"');
    return q == std::string::npos ? "" : line.substr(q + 1, line.size() - q - 2);
}

// The deal, modelled from the random stream as the rules give it: a fresh
// deck each round, slot r * 52 / 32768 + 1, an emptied slot costing one more
// value. The card labels the round draws must be the model's cards, so no card
// is ever dealt twice in a round and no more than twenty are dealt.
struct deal_model {
    bool dealing = false;
    int deck[53] = {};
    std::vector<int> dealt;                   // card numbers in dealing order
    std::vector<std::string> player, dealer;  // labels drawn face up, in order
    long bad = 0;
    int checked = 0;  // rounds compared with the model

    static std::string label_of(int n)
    {
        static const char* const value[13] = {"K", "A", "2", "3",  "4", "5", "6",
                                              "7", "8", "9", "10", "J", "Q"};
        // Clubs and spades (1..26) carry red labels, hearts and diamonds black ones.
        return std::string(value[n % 13]) + (n <= 26 ? " red" : " black");
    }

    void start()
    {
        dealing = true;
        for (int k = 1; k <= 52; k++)
            deck[k] = k;
        dealt.clear();
        player.clear();
        dealer.clear();
    }

    void random(int r)
    {
        int k = r * 52 / 32768 + 1;
        if (dealing && deck[k] != 0) {
            dealt.push_back(deck[k]);
            deck[k] = 0;
        }
    }

    // A card's top-left label: font 3, size 2, five pixels into its column.
    void text(int x, int y, int colour, int font, int size, const std::string& s)
    {
        if (!dealing || font != 3 || size != 2 || (y != 15 && y != 230) || x < 45 || x > 445 ||
            (x - 45) % 100 != 0 || s == "HOLDING")
            return;
        (y == 15 ? player : dealer).push_back(s + (colour == 4 ? " red" : " black"));
    }

    // The hands are named: player's labels are P1..P5 (dealt alternately with
    // the dealer's) and the player's draws; the dealer's are its five revealed
    // and then its draws, taken from the deck after the player's.
    void finish()
    {
        if (!dealing)
            return;
        dealing = false;
        bool ok = dealt.size() <= 20 && player.size() >= 5 && dealer.size() >= 5 &&
            dealt.size() == player.size() + dealer.size();
        std::vector<std::string> want_player, want_dealer;
        if (ok) {
            size_t player_draws = player.size() - 5;
            for (size_t i = 0; i < 10; i += 2)
                want_player.push_back(label_of(dealt[i]));
            for (size_t i = 1; i < 10; i += 2)
                want_dealer.push_back(label_of(dealt[i]));
            for (size_t i = 10; i < dealt.size(); i++)
                (i < 10 + player_draws ? want_player : want_dealer).push_back(label_of(dealt[i]));
            ok = want_player == player && want_dealer == dealer;
        }
        checked++;
        EXPECT_TRUE(ok) << dealt.size()
                        << " cards dealt; the labels drawn differ from the deck model";
        bad += !ok;
    }
};

struct checker {
    std::string money;  // digits on the current bet screen
    int rounds = 0;
    int banners = 0;
    std::set<std::string> round_banners;
    bool in_result = false;
    long bad = 0;
    deal_model deal;

    void end_round()
    {
        if (in_result) {
            EXPECT_EQ(round_banners.size(), 1u) << "a round ended without exactly one banner";
            banners += round_banners.size() == 1;
        }
        in_result = false;
        round_banners.clear();
    }

    void line(const std::string& l)
    {
        if (l.rfind("random ", 0) == 0) {
            deal.random(std::atoi(l.c_str() + 7));
            return;
        }
        std::string text = quoted(l);
        if (l.rfind("text ", 0) == 0) {
            std::istringstream in(l.substr(5));
            int x, y, colour, font, size;
            in >> x >> y >> colour >> font >> size;
            deal.text(x, y, colour, font, size, text);
        }
        if (text.rfind("You have ", 0) == 0)
            deal.finish();
        if (text.rfind("Your money: $", 0) == 0) {
            // Every bet screen comes after the round's fresh deck and before its deal.
            deal.start();
            end_round();
            money = text.substr(13);
            bool ok = !money.empty() && money.back() == '0' && not_greater("10", money);
            EXPECT_TRUE(ok) << "bet screen shows money " << money;
            bad += !ok;
        } else if (text.rfind("Your bet: $", 0) == 0) {
            bool ok = not_greater(text.substr(11), money);
            EXPECT_TRUE(ok) << "bet " << text << " over money " << money;
            bad += !ok;
        } else if (text.rfind("I have ", 0) == 0) {
            rounds++;
            in_result = true;
        } else if (in_result && (text == "YOU WIN!" || text == "YOU LOSE!" || text == "YOU TIE!")) {
            round_banners.insert(text);
        } else if (in_result && l == "clear") {
            end_round();
        }
    }
};

// Only finished save files may stand in the folder: the directory and the
// game files, each whole.
void check_save_files(const std::string& dir)
{
    static const std::regex game_file("[A-Za-z0-9 ]{0,24}\r\n-?[0-9]+\r\n[-+0-9.e]+\r\n");
    static const std::regex master_file("[0-9]\r\n");
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (name == "master.sve")
            EXPECT_TRUE(std::regex_match(bytes, master_file)) << name;
        else if (std::regex_match(name, std::regex("game[0-9]\\.sve")))
            EXPECT_TRUE(std::regex_match(bytes, game_file)) << name << ": " << bytes;
        else
            ADD_FAILURE() << "stray file left in the save folder: " << name;
    }
    closedir(d);
}

// A program's stretch of keys holds a few dozen waits of at most three seconds,
// and each round waits two: an hour of virtual time means it hangs.
constexpr long virtual_ms_limit = 3600000;

class Monkey : public ::testing::TestWithParam<unsigned> {};

TEST_P(Monkey, RandomKeysKeepEveryInvariant)
{
    unsigned seed = GetParam();
    size_t count = 100000;
    if (const char* n = std::getenv("MONKEY_KEYS"))
        count = std::strtoul(n, nullptr, 10);
    std::vector<std::string> keys = random_keys(seed, count);

    char tmpl[] = "/tmp/poker-monkey-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    checker check;
    size_t used = 0;
    int programs = 0;
    long longest = 0;  // virtual ms of the longest program
    while (used < keys.size() && !HasFatalFailure()) {
        // A program rarely lives past a few dozen keys (Esc ends it), so hand
        // it the next stretch only; one that uses it all up simply ends there.
        std::string script;
        for (size_t i = used; i < keys.size() && i < used + 4000; i++)
            script += keys[i] + ' ';
        std::ostringstream t;
        headless_options o;
        o.keys = script;
        o.seed = seed * 1000 + programs;
        o.transcript = &t;
        // The random values join the transcript where they are drawn, for the deal model.
        o.random_drawn = [&t](int value) { t << "random " << value << '\n'; };
        o.max_virtual_ms = virtual_ms_limit;
        headless_result r = run_headless(o);
        ASSERT_EQ(r.status, 0) << r.error << " (program " << programs << ")";
        longest = std::max(longest, r.virtual_ms);
        programs++;
        // Count the script tokens the program used: a named two-code key is one token.
        std::istringstream lines(t.str());
        std::string l;
        size_t codes = 0;
        while (std::getline(lines, l)) {
            check.line(l);
            codes += l.rfind("key ", 0) == 0;
        }
        check.end_round();
        check.deal.dealing = false;  // a deal the script cut short
        size_t tokens = 0;
        while (codes > 0 && used + tokens < keys.size()) {
            const std::string& k = keys[used + tokens];
            bool two = k == "<up>" || k == "<down>" || k == "<del>";
            bool none = k.rfind("<wait:", 0) == 0;
            if (!none)
                codes -= std::min(codes, size_t(two ? 2 : 1));
            tokens++;
        }
        used += tokens;
        check_save_files(dir);
        if (tokens == 0)
            break;  // nothing more was used: only waits were left
    }
    ASSERT_EQ(chdir(old_cwd), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0) << "could not remove " << dir;

    EXPECT_GT(check.rounds, 100) << "the keys hardly played";
    EXPECT_EQ(check.bad, 0);
    EXPECT_EQ(check.deal.bad, 0);
    EXPECT_GT(check.deal.checked, 100) << "hardly a deal was compared with the model";
    std::printf(
        "monkey seed %u: %zu keys, %d programs, %d rounds, %d deals modelled, longest %ld ms\n",
        seed, used, programs, check.rounds, check.deal.checked, longest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u));

}  // namespace
