// The card model, the deck and dealing.
#pragma once

// value 1..13 (1 ace, 11 jack, 12 queen, 13 king); suit 1 clubs, 2 spades,
// 3 hearts, 4 diamonds. The evaluator also writes 14 and -1 while it works.
struct Card {
    int value;
    int suit;
};

// Positions 1..5; element 0 is never used, so position p is index p.
typedef Card Hand[6];
// Slots 1..52 hold card numbers, 0 for a slot already dealt; element 0 unused.
typedef int Deck[53];

void initilize_deck(Deck deck);
int deal_card(Deck deck);
// The slot 1..52 that a random value 0..32767 selects.
int deck_slot(int r);
Card card_from_number(int n);
