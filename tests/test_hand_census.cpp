// poker-census, run as a program: the count lines, the full listing checked line by
// line against determine_hand, and the answer to an unknown flag.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "cards/census.h"
#include "cards/hand_eval.h"

namespace {

const std::string census = std::string(POKER_BINARY_DIR) + "/poker-census";

// Runs the census with the given arguments; calls on_line for each line of its
// standard output and returns its exit status (-1 when it did not exit normally).
template <typename OnLine> int run_census(const std::string& args, OnLine on_line)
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

// The counts as the figures of record give them, under the names of the ranks'
// enumerators; the census checks itself against the same figures.
TEST(HandCensus, CountsPerRank)
{
    const char* const rank[12] = {"nothing",         "pair",           "two_pair",
                                  "three_of_a_kind", "straight",       "flush_hand",
                                  "full_house",      "four_of_a_kind", "five_of_a_kind",
                                  "straight_flush",  "royal_flush",    "oklahoma"};
    std::string expected;
    for (int wilds = 0; wilds <= 1; wilds++)
        for (int r = 0; r < 12; r++)
            expected += "wilds=" + std::to_string(wilds) + " " + rank[r] + " " +
                std::to_string(census_of_record[wilds][r]) + "\n";
    std::string text;
    ASSERT_EQ(run_census("", [&](const char* line) { text += line; }), 0) << census;
    EXPECT_EQ(text, expected);
}

// Every line must name the next hand of the nested loops, and its score must be
// determine_hand's for those cards in that order, without wilds and then with.
TEST(HandCensus, ListingFollowsTheLoopsAndTheScores)
{
    hand_walk walk;
    int have_wilds = 0;
    long lines = 0;
    long wrong = 0;
    std::string first_wrong;
    const int status = run_census("--list", [&](const char* line) {
        lines++;
        int n[6];
        bool ok = parse_list_line(line, n);
        for (int i = 0; ok && i < 5; i++)
            ok = n[i] == walk.number[i];
        if (ok) {
            Hand h {};
            for (int p = 1; p <= 5; p++)
                h[p] = card_from_number(n[p - 1]);
            ok = n[5] == determine_hand(h, have_wilds);
        }
        if (!ok && wrong++ == 0)
            first_wrong = "line " + std::to_string(lines) + ": " + line;

        // After the last hand the listing starts over with deuces wild.
        if (!walk.next()) {
            have_wilds = 1;
            walk = hand_walk();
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
        EXPECT_EQ(
            run_census(std::string(args) + " 2>/dev/null", [&](const char* line) { text += line; }),
            2)
            << args;
        EXPECT_EQ(text, "") << args;
    }
    std::string usage;
    run_census("--bogus 2>&1", [&](const char* line) { usage += line; });
    EXPECT_EQ(usage.rfind("usage: ", 0), 0u) << usage;
}

}  // namespace
