// A second, separate model of the game's ranks and the dealer's keeping rule,
// written from the rules' own summary of what each hand is (not from the
// evaluator's steps), for checking the trainer's odds and advice.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace model {

struct card {
    int value;  // 1..13, ace 1
    int suit;   // 1..4
};

// rank * 100 + deciding value, the ace counting 14.
inline int score(const card h[5], bool wild)
{
    int real[5], suits[5], n = 0;
    for (int i = 0; i < 5; i++) {
        if (wild && h[i].value == 2)
            continue;
        real[n] = h[i].value == 1 ? 14 : h[i].value;
        suits[n++] = h[i].suit;
    }
    int k = 5 - n;
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && real[j - 1] > real[j]; j--)
            std::swap(real[j - 1], real[j]);
    int count[15] = {};
    for (int i = 0; i < n; i++)
        count[real[i]]++;
    int most = 0, decider = real[n - 1];
    for (int v = 2; v <= 14; v++)
        if (count[v] > 1 && count[v] >= most) {
            most = count[v];
            decider = v;
        }
    bool flush = true;
    for (int i = 1; i < n; i++)
        flush = flush && suits[i] == suits[0];
    // How many groups of equal values there are of each size: {1, 1, 3} (two
    // single cards and a group of three) is three of a kind.
    int groups[5] = {};
    for (int v = 2; v <= 14; v++)
        groups[count[v]]++;
    auto is = [&](std::initializer_list<int> sizes) {
        int want[5] = {};
        for (int g : sizes)
            want[g]++;
        for (int g = 1; g <= 4; g++)
            if (want[g] != groups[g])
                return false;
        return true;
    };
    if (k == 0) {
        bool run = is({1, 1, 1, 1, 1}) && real[4] - real[0] == 4;
        if (flush && run)
            return (real[4] == 14 ? 10 : 9) * 100 + decider;
        if (is({1, 4}))
            return 700 + decider;
        if (is({2, 3}))
            return 600 + decider;
        if (flush)
            return 500 + decider;
        if (run)
            return 400 + decider;
        if (is({1, 1, 3}))
            return 300 + decider;
        if (is({1, 2, 2}))
            return 200 + decider;
        if (is({1, 1, 1, 2})) {
            bool low = real[1] == real[0] + 1 && real[2] == real[1] + 1;
            bool high = real[3] == real[2] + 1 && real[4] == real[3] + 1;
            return (low || high ? 1100 : 100) + decider;
        }
        return decider;
    }
    if (k >= 2)
        return 1100 + decider;
    int r1 = real[0], r2 = real[1], r3 = real[2], r4 = real[3];
    if (r2 == r1 + 1 || r4 == r3 + 1)
        return 1100 + decider;
    if (is({1, 1, 2}) && (r2 == r1 + 2 || r4 == r3 + 2))
        return 1100 + decider;
    if (flush)
        return 500 + decider;
    // One step up: no pair a pair, a pair three, two pair a full house, three four, four five.
    int up = is({1, 1, 1, 1}) ? 1 : is({1, 1, 2}) ? 3 : is({2, 2}) ? 6 : is({1, 3}) ? 7 : 8;
    return up * 100 + decider;
}

// The dealer keeps its pairs and better, its deuces when wild, a made
// straight or flush (of any kind) whole, else its one highest card.
inline void dealer_keeps(const card h[5], bool wild, bool keep[5])
{
    bool any = false;
    for (int i = 0; i < 5; i++) {
        keep[i] = false;
        for (int j = 0; j < 5; j++)
            if (j != i && h[j].value == h[i].value)
                keep[i] = true;
        if (wild && h[i].value == 2)
            keep[i] = true;
    }
    int s = score(h, wild);
    int rank = s / 100;
    if (rank == 4 || rank == 5 || rank == 9 || rank == 10)
        for (int i = 0; i < 5; i++)
            keep[i] = true;
    for (int i = 0; i < 5; i++)
        any = any || keep[i];
    if (!any)
        for (int i = 0; i < 5; i++)
            keep[i] = (h[i].value == 1 ? 14 : h[i].value) == s % 100;
}

}  // namespace model
