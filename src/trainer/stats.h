// The statistics of one game, kept beside its slot as gameN.stats (with the
// last hands also as gameN.csv): hands played, won, lost and tied, the
// biggest win, the money over time, and each final hand seen against what the
// holds made were expected to give. The slot's own .sve file is never touched.
#pragma once
#include "cards/cards.h"

#include <deque>
#include <string>
#include <vector>

struct hand_record {
    long long number = 0;  // the hand's number in this game, from 1
    double bet = 0;
    Card dealt[5] {};
    int held = 0;  // bit p - 1: position p held
    Card drawn[5] {};
    int player_score = 0, dealer_score = 0;
    int winner = 2;    // 1 won, 0 lost, 2 tied
    double money = 0;  // after the hand
};

constexpr int kept_hands = 100;   // the hands kept whole, and exported
constexpr int kept_money = 1000;  // the money after each of the last this many hands

struct game_stats {
    long long played = 0, won = 0, lost = 0, tied = 0;
    double biggest_win = 0;
    std::vector<double> money;     // after each hand, the last kept_money
    long long seen[12] = {};       // final hands of each rank
    double expected[12] = {};      // the chance of each rank summed over the holds made
    std::deque<hand_record> last;  // the last kept_hands, oldest first
    // What the slot's file held when these were written, so that a slot
    // saved over by another game (the trainer off) does not take them.
    bool saved = false;
    double saved_money = 0;
    int saved_wilds = 0;
};

// One hand into the figures; chances[r] is the chance of rank r after the draw
// for the hold made.
void record_hand(game_stats& s, const hand_record& hand, const double chances[12]);

// The file's text, and back; false (s untouched) when the text is not ours.
std::string stats_text(const game_stats& s);
bool parse_stats(const std::string& text, game_stats& s);
// The last hands: a header row, then one row a hand, oldest first.
std::string stats_csv(const game_stats& s);

// "game" + slot + ".stats" / ".csv".
std::string stats_file_name(int slot);
std::string csv_file_name(int slot);
// Each through the safe writer, whole or not at all.
bool write_stats_files(int slot, const game_stats& s);
// False when there is no file, or not one of ours.
bool read_stats_file(int slot, game_stats& s);

// "9C", "10H", "AS": a card as the statistics and the runner write it.
std::string card_text(Card c);
// Ranks as single words, for the runner and the CSV: "pair", "two_pair".
extern const char* const rank_word[12];
