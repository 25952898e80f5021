// poker-census, run as a program: the count lines, the full listing checked line by
// line against determine_hand, and the answer to an unknown flag.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "cards/cards.h"
#include "cards/hand_eval.h"

namespace {

const std::string census = std::string(POKER_BINARY_DIR) + "/poker-census";

// Runs the census with the given arguments; calls on_line for each line of its
// standard output and returns its exit status (-1 when it did not exit normally).
template <typename OnLine>
int run_census(const std::string& args, OnLine on_line)
{
    FILE* out = popen((census + " " + args).c_str(), "r");
    if (out == nullptr)
        return -1;
    static char line[256];
    while (std::fgets(line, sizeof line, out) != nullptr)
        on_line(line);
    int status = pclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads "a b c d e score\n": six numbers, one space between, nothing else
// (sscanf would take most of the test's time over five million lines).
bool parse_list_line(const char* s, int number[6])
{
    for (int i = 0; i < 6; i++) {
        if (*s < '0' || *s > '9')
            return false;
        number[i] = 0;
        while (*s >= '0' && *s <= '9')
            number[i] = number[i] * 10 + (*s++ - '0');
        if (*s++ != (i < 5 ? ' ' : '\n'))
            return false;
    }
    return *s == '\0';
}

TEST(HandCensus, CountsPerRank)
{
    std::string text;
    ASSERT_EQ(run_census("", [&](const char* line) { text += line; }), 0) << census;
    EXPECT_EQ(text,
              "wilds=0 nothing 1303560\n"
              "wilds=0 pair 1013760\n"
              "wilds=0 two_pair 123552\n"
              "wilds=0 three_of_a_kind 54912\n"
              "wilds=0 straight 9180\n"
              "wilds=0 flush_hand 5112\n"
              "wilds=0 full_house 3744\n"
              "wilds=0 four_of_a_kind 624\n"
              "wilds=0 five_of_a_kind 0\n"
              "wilds=0 straight_flush 32\n"
              "wilds=0 royal_flush 4\n"
              "wilds=0 oklahoma 84480\n"
              "wilds=1 nothing 799680\n"
              "wilds=1 pair 902880\n"
              "wilds=1 two_pair 95040\n"
              "wilds=1 three_of_a_kind 155904\n"
              "wilds=1 straight 8160\n"
              "wilds=1 flush_hand 6496\n"
              "wilds=1 full_house 12672\n"
              "wilds=1 four_of_a_kind 7568\n"
              "wilds=1 five_of_a_kind 48\n"
              "wilds=1 straight_flush 28\n"
              "wilds=1 royal_flush 4\n"
              "wilds=1 oklahoma 610480\n");
}

// Every line must name the next hand of the nested loops, and its score must be
// determine_hand's for those cards in that order, without wilds and then with.
TEST(HandCensus, ListingFollowsTheLoopsAndTheScores)
{
    Card card[53];
    for (int k = 1; k <= 52; k++)
        card[k] = card_from_number(k);

    int next[5] = {1, 2, 3, 4, 5};
    int have_wilds = 0;
    long lines = 0;
    long wrong = 0;
    std::string first_wrong;
    const int status = run_census("--list", [&](const char* line) {
        lines++;
        int n[6];
        bool ok = parse_list_line(line, n);
        for (int i = 0; ok && i < 5; i++)
            ok = n[i] == next[i];
        if (ok) {
            Hand h{};
            for (int p = 1; p <= 5; p++)
                h[p] = card[n[p - 1]];
            ok = n[5] == determine_hand(h, have_wilds);
        }
        if (!ok && wrong++ == 0)
            first_wrong = "line " + std::to_string(lines) + ": " + line;

        // Step to the next combination a < b < c < d < e; after the last one the
        // listing starts over with deuces wild.
        int i = 4;
        while (i >= 0 && next[i] == 48 + i)
            i--;
        if (i < 0) {
            have_wilds = 1;
            for (int j = 0; j < 5; j++)
                next[j] = j + 1;
        } else {
            next[i]++;
            for (int j = i + 1; j < 5; j++)
                next[j] = next[j - 1] + 1;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, 2L * 2598960);
    EXPECT_EQ(wrong, 0) << first_wrong;
}

TEST(HandCensus, UnknownFlag)
{
    for (const char* args : {"--bogus", "--list --list", "list"}) {
        std::string text;
        EXPECT_EQ(run_census(std::string(args) + " 2>/dev/null", [&](const char* line) { text += line; }), 2)
            << args;
        EXPECT_EQ(text, "") << args;
    }
    std::string usage;
    run_census("--bogus 2>&1", [&](const char* line) { usage += line; });
    EXPECT_EQ(usage.rfind("usage: ", 0), 0u) << usage;
}

} // namespace
