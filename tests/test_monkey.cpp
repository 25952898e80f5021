// The whole program under random key scripts (seeded, so a failure replays
// exactly), saves and loads included, with invariants read from the transcript.
#include "cards/cards.h"
#include "platform/backends/headless/headless.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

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
    struct choice { int weight; const char* keys; } mix[] = {
        {20, "12345"}, {4, "06789"}, {26, "\r"}, {2, "\x1b"}, {14, "UD"},
        {10, "abcdefghijklmnopqrstuvwxyzHPS "}, {4, "\b"}, {2, "X"}, {3, "?"}, {1, "W"},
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
        case '\r': out.push_back("<enter>"); break;
        case '\x1b': out.push_back("<esc>"); break;
        case '\b': out.push_back("<bksp>"); break;
        case 'U': out.push_back("<up>"); break;
        case 'D': out.push_back("<down>"); break;
        case 'X': out.push_back("<del>"); break;
        case ' ': out.push_back("<space>"); break;
        case '?': out.push_back("<code:" + std::to_string(std::uniform_int_distribution<int>(1, 255)(gen)) + ">"); break;
        case 'W': out.push_back("<wait:" + std::to_string(std::uniform_int_distribution<int>(1, 3000)(gen)) + ">"); break;
        default: out.push_back(std::string(1, k));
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

struct checker {
    std::string money;  // digits on the current bet screen
    int rounds = 0;
    int banners = 0;
    std::set<std::string> round_banners;
    bool in_result = false;
    long bad = 0;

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
        std::string text = quoted(l);
        if (text.rfind("Your money: $", 0) == 0) {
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

std::vector<int>* current_deck = nullptr;

void watch_deal(int n)
{
    if (n == 0) {
        current_deck->clear();
        return;
    }
    for (int seen : *current_deck)
        ASSERT_NE(seen, n) << "card " << n << " dealt twice in one round";
    current_deck->push_back(n);
    ASSERT_LE(current_deck->size(), 20u);
}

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

    std::vector<int> deck_seen;
    current_deck = &deck_seen;
    deal_watch = watch_deal;

    checker check;
    size_t used = 0;
    int programs = 0;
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
        headless_result r = run_headless(o);
        ASSERT_EQ(r.status, 0) << r.error;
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
    deal_watch = nullptr;
    ASSERT_EQ(chdir(old_cwd), 0);
    std::system(("rm -rf '" + dir + "'").c_str());

    EXPECT_GT(check.rounds, 100) << "the keys hardly played";
    EXPECT_EQ(check.bad, 0);
    std::printf("monkey seed %u: %zu keys, %d programs, %d rounds\n", seed, used, programs, check.rounds);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u));

}  // namespace
