// What the screens tell, as cue events: one hearer, called at once (the
// sound queues the cue; nothing waits on it).
#include "access/cues.h"
#include "access/notice.h"

#include <cstring>

namespace {

cue_hearer hearer = nullptr;

void hear(cue c)
{
    if (hearer)
        hearer(c);
}

// A notice tells of something the player wanted kept and that could not be
// written: a game saved (or the trainer's statistics).
void notice_heard(const char*) { hear(cue::save_failed); }

}  // namespace

void set_cue_hearer(cue_hearer h) { hearer = h; }

void cues_hear_notices() { add_notice_hearer(notice_heard); }

void cue_tell_hand(hand_owner who)
{
    // The player's hand is told once a round, as it is dealt; the dealer's
    // is told then too (face down) and again when turned, which is no deal.
    if (who == hand_owner::player)
        hear(cue::deal);
}

void cue_tell_hold(bool held) { hear(held ? cue::hold : cue::release); }

void cue_tell_draw(hand_owner who)
{
    hear(who == hand_owner::player ? cue::draw : cue::dealer_draw);
}

void cue_tell_result(int winner)
{
    hear(winner == 1 ? cue::win : winner == 0 ? cue::lose : cue::tie);
}

// The game's own lines for these two events, as its screens write them.
void cue_tell_message(const char* text)
{
    if (!text)
        return;
    if (!std::strcmp(text, "You're broke!"))
        hear(cue::broke);
    else if (!std::strcmp(text, "GAME SAVED!"))
        hear(cue::saved);
}

void cue_tell_refused_key() { hear(cue::refused_key); }
