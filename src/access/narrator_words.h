// The narrator's words for what the screens tell it: cards, hands, the
// dealer's keep, hand ranks, pages of text. Pure functions of what was told.
#pragma once
#include "access/speech.h"

#include <string>
#include <vector>

// "ace of spades"; "face down" for a card told face down.
std::string card_words(told_card c);
// "Your hand: …", "Dealer's hand: face down".
std::string hand_words(hand_owner who, const told_card cards[5]);
// The cards not kept, in order: "king of clubs, ace of diamonds".
std::string drawn_words(const bool kept[5], const told_card cards[5]);
// After the draw: "You drew two: …", "Dealer keeps the pair of nines and draws three: …".
std::string draw_words(hand_owner who, const bool kept[5], const told_card cards[5]);
// "a pair of tens", "a flush, ace high", "an Oklahoma".
std::string hand_rank_words(const told_hand& h);
// "one" .. "five"; other counts in digits.
std::string count_words(int count);
// The texts as an engine should read them: control codes as spaces, the ends
// trimmed, and the screen's misspellings that mislead an engine mended.
std::string speakable(const std::string& text);
// A page whose lines break its sentences: one utterance a sentence, and a
// list of "-item" lines as one utterance.
std::vector<std::string> page_sentences(const char* const* lines, int count);
