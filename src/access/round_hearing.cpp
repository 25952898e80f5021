// The one hearer beside the table (round_hearing.h), told when it listens.
#include "access/round_hearing.h"

namespace {

// Every hear_ function below reads this one pointer. Only the address is kept, so the round_hearer
// must stay alive until round_listen is given another or nullptr.
const round_hearer* hearer = nullptr;

}  // namespace

void round_listen(const round_hearer* h) { hearer = h; }

void hear_dealt(const told_card cards[5], int have_wilds)
{
    // A hearer may leave members it does not want at their nullptr default, so both the hearer and
    // its member are tested before the call.
    if (hearer && hearer->dealt)
        hearer->dealt(cards, have_wilds);
}

void hear_held(int position, bool held)
{
    if (hearer && hearer->held)
        hearer->held(position, held);
}

void hear_drawn(const told_card cards[5])
{
    if (hearer && hearer->drawn)
        hearer->drawn(cards);
}

void hear_settled(const round_outcome& outcome)
{
    if (hearer && hearer->settled)
        hearer->settled(outcome);
}

void hear_saved(int slot, float money, int have_wilds)
{
    if (hearer && hearer->saved)
        hearer->saved(slot, money, have_wilds);
}

void hear_loaded(int slot, float money, int have_wilds)
{
    if (hearer && hearer->loaded)
        hearer->loaded(slot, money, have_wilds);
}

void hear_new_game()
{
    if (hearer && hearer->new_game)
        hearer->new_game();
}
