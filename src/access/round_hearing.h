// What the round and the saves tell a hearer beside the table (the trainer):
// the player's hand as dealt and its holds, the outcome, the slot the game now
// lives in. Only what the player sees: never the dealer's face-down cards or
// the deck. Nothing is told while no hearer listens.
#pragma once
#include "access/speech.h"

struct round_outcome {
    int player_score = 0;  // hand scores, rank * 100 + deciding value
    int dealer_score = 0;
    int winner = 2;  // 1 the player, 0 the dealer, 2 a tie
    float bet = 0.0f;
    float money = 0.0f;  // after the bet was settled
};

struct round_hearer {
    // The player's five cards as dealt, face up, and the wild-card setting.
    void (*dealt)(const told_card cards[5], int have_wilds) = nullptr;
    // Card position (1..5) now held or released.
    void (*held)(int position, bool held) = nullptr;
    // The player's hand after the draw.
    void (*drawn)(const told_card cards[5]) = nullptr;
    void (*settled)(const round_outcome& outcome) = nullptr;
    // The game was written into this slot (money as the file holds it), or read from it.
    void (*saved)(int slot, float money, int have_wilds) = nullptr;
    void (*loaded)(int slot, float money, int have_wilds) = nullptr;
    // A game from $100 that is in no slot yet.
    void (*new_game)() = nullptr;
};

// One hearer at a time; nullptr: none.
void round_listen(const round_hearer* hearer);

void hear_dealt(const told_card cards[5], int have_wilds);
void hear_held(int position, bool held);
void hear_drawn(const told_card cards[5]);
void hear_settled(const round_outcome& outcome);
void hear_saved(int slot, float money, int have_wilds);
void hear_loaded(int slot, float money, int have_wilds);
void hear_new_game();
