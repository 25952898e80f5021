// What the screens tell the narrator beside their drawing: what a screen
// means, never where or how it is drawn. Each call costs little while speech is off.
#pragma once

// A card as the game holds it: suit 1..4 (clubs, spades, hearts, diamonds),
// value 1..13 (ace..king). Value 0 is a card face down: its face is never told.
struct told_card {
    int suit = 0;
    int value = 0;
};

enum class hand_owner { player, dealer };

// How a hand's deciding card is said after the hand's name.
enum class decider_form {
    none,         // "an Oklahoma"
    of_value,     // "a pair of tens"
    high,         // "a flush, ace high"
    values,       // "three of a kind, tens"
    values_high,  // "two pair, kings high"
};

struct told_hand {
    const char* name = "";  // as the screen says it: "a pair"
    int decider = 0;        // 2..14, ace 14
    decider_form form = decider_form::none;
};

// A new screen: what was not yet said of the last one is stale.
void tell_screen();
// A line the screen shows: a title, a message, a banner. Urgent: a result or
// a message, rather than the flow of a screen.
void tell_message(const char* text, bool urgent = false);
// A page of text whose lines break its sentences.
void tell_page(const char* const* lines, int count);
// A card shown on its own (the title's).
void tell_card(told_card card);
// The next item of the arrow's list; its parts stand side by side on its row.
void tell_item(const char* part, const char* second = nullptr, const char* third = nullptr);
// The arrow stands on item `item` (from 0) of `count`; off the list it says nothing.
void tell_arrow(int item, int count);
// A prompt and its current text ("Your bet: $", "10"), told at each redraw.
void tell_prompt(const char* label, const char* text);
// The name being typed, as it stands now, told at each redraw.
void tell_name_edit(const char* text);

// A hand dealt, or turned face up.
void tell_hand(hand_owner who, const told_card cards[5]);
// Card `position` (1..5) of the player's hand is now held, or released.
void tell_hold(int position, bool held);
// The draw: which cards were kept, and the hand it left.
void tell_draw(hand_owner who, const bool kept[5], const told_card cards[5]);
// The money and the bet of this round, as the screen writes them (digits).
void tell_stakes(const char* money, const char* bet);
// The wild-card rule of this round's table ("Deuces wild"), said with the deal.
void tell_rule(const char* rule);
// A choice made that the next screen does not show ("Deuces wild"): said
// ahead of that screen.
void tell_chosen(const char* text);
// The keys this screen reads, in words ("Up and Down move the arrow, Enter
// chooses"): said on asking (F1), and with the screen at full verbosity.
void tell_keys(const char* keys);
// A key the screen took and did nothing with, and why, in words the player
// can act on ("You have $80"); the picture is left as the game draws it.
void tell_refused(const char* why);
// Item `item` of the arrow's list is the row being named (a slot saved
// into): said with the screen from now on as the name being typed and these
// parts (the money and the wild cards about to be saved).
void tell_row_being_named(int item, const char* second, const char* third);
// The round's end: both hands, who won (1 the player, 0 the dealer, 2 a tie),
// and the money now (digits).
void tell_result(const told_hand& player, const told_hand& dealer, int winner, const char* money);
