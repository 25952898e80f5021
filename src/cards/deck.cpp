// Filling the deck and dealing one random card from it.
#include "cards/cards.h"

#include "platform/random.h"

void initilize_deck(Deck deck)
{
    for (int k = 1; k <= 52; k++)
        deck[k] = k;
}

int deck_slot(int r) { return r * 52 / 32768 + 1; }

// Rejection sampling: an emptied slot costs one more random value.
int deal_card(Deck deck)
{
    for (;;) {
        int k = deck_slot(rand15());
        if (deck[k] != 0) {
            int n = deck[k];
            deck[k] = 0;
            return n;
        }
    }
}

Card card_from_number(int n)
{
    Card c;
    c.suit = (n - 1) / 13 + 1;
    c.value = n % 13;
    if (c.value == 0)
        c.value = 13;
    return c;
}
