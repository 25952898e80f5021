// The narrator's words: how a card, a hand, a draw, a rank and a page of the
// instructions are said.
#include "access/narrator_words.h"

namespace {

// Indexed by value - 1, so the ace (1) is at 0 and the king (13) at 12; value_plurals must keep
// the same order.
const char* const value_words[13] = {"ace",   "two",  "three", "four", "five",  "six", "seven",
                                     "eight", "nine", "ten",   "jack", "queen", "king"};
const char* const value_plurals[13] = {"aces",  "twos",   "threes", "fours", "fives",
                                       "sixes", "sevens", "eights", "nines", "tens",
                                       "jacks", "queens", "kings"};
// Indexed by suit - 1: suit 1 is clubs, suit 4 diamonds.
const char* const suit_words[4] = {"clubs", "spades", "hearts", "diamonds"};

// The screen's spelling and what an engine should read instead.
struct respelling {
    const char* shown;
    const char* said;
};
// Matched with case, anywhere in the text. A replacement must not contain its own misspelling,
// because speakable searches again from the place it has just replaced and would never finish.
const respelling respellings[] = {
    {"Dueces", "Deuces"},
    {"Striaght", "Straight"},
    {"coresponds", "corresponds"},
};

bool face_up(told_card c) { return c.value != 0; }

// Value 1..13 (ace low, as cards are told) or 2..14 (ace high, as ranks are).
const char* value_word(int v, bool plural)
{
    // Both aces, 1 and 14, end up at index 0 of the tables.
    if (v == 14)
        v = 1;
    // Callers must test for this null before they build a string from it.
    if (v < 1 || v > 13)
        return nullptr;
    return plural ? value_plurals[v - 1] : value_words[v - 1];
}

std::string list_of(const std::vector<std::string>& parts)
{
    std::string s;
    for (size_t i = 0; i < parts.size(); i++)
        s += (i ? ", " : "") + parts[i];
    return s;
}

// What the dealer kept, by value in the order first held: "the pair of nines",
// "the king", "three sevens and the two".
std::string kept_words(const bool kept[5], const told_card cards[5])
{
    // Parallel lists: counts[k] is how many kept cards have values[k]. Keeping 9, king, 9 gives
    // values {9, 13} and counts {2, 1}, hence "the pair of nines and the king".
    std::vector<int> values;
    std::vector<int> counts;
    for (int i = 0; i < 5; i++) {
        if (!kept[i])
            continue;
        size_t k = 0;
        while (k < values.size() && values[k] != cards[i].value)
            k++;
        if (k == values.size()) {
            values.push_back(cards[i].value);
            counts.push_back(0);
        }
        counts[k]++;
    }
    std::string s;
    for (size_t k = 0; k < values.size(); k++) {
        const char* one = value_word(values[k], false);
        const char* many = value_word(values[k], true);
        // A value without a word, such as the 0 of a face-down card, must not reach the string
        // code below as a null pointer.
        if (!one)
            one = many = "card";
        std::string part;
        if (counts[k] == 1)
            part = std::string("the ") + one;
        else if (counts[k] == 2)
            part = std::string("the pair of ") + many;
        else
            part = count_words(counts[k]) + " " + many;
        s += (k ? " and " : "") + part;
    }
    return s;
}

}  // namespace

std::string card_words(told_card c)
{
    if (!face_up(c))
        return "face down";
    // Guards the two table lookups below; value 0 has already been answered as face down.
    if (c.value < 1 || c.value > 13 || c.suit < 1 || c.suit > 4)
        return "a card";
    return std::string(value_words[c.value - 1]) + " of " + suit_words[c.suit - 1];
}

std::string hand_words(hand_owner who, const told_card cards[5])
{
    std::string s = who == hand_owner::player ? "Your hand: " : "Dealer's hand: ";
    bool all_down = true;
    for (int i = 0; i < 5; i++)
        all_down = all_down && !face_up(cards[i]);
    // Only a hand with all five cards down is shortened; in a mixed hand each hidden card is
    // listed as "face down" in its place.
    if (all_down)
        return s + "face down";
    std::vector<std::string> parts;
    for (int i = 0; i < 5; i++)
        parts.push_back(card_words(cards[i]));
    return s + list_of(parts);
}

std::string drawn_words(const bool kept[5], const told_card cards[5])
{
    std::vector<std::string> parts;
    for (int i = 0; i < 5; i++)
        if (!kept[i])
            parts.push_back(card_words(cards[i]));
    return list_of(parts);
}

std::string draw_words(hand_owner who, const bool kept[5], const told_card cards[5])
{
    int drawn = 0;
    for (int i = 0; i < 5; i++)
        drawn += !kept[i];
    if (who == hand_owner::player) {
        if (drawn == 0)
            return "You drew no cards";
        return "You drew " + count_words(drawn) + ": " + drawn_words(kept, cards);
    }
    if (drawn == 0)
        return "Dealer keeps all five";
    std::string draws = "draws " + count_words(drawn) + ": " + drawn_words(kept, cards);
    // Nothing is kept here, so kept_words would be empty and leave a gap after "Dealer keeps".
    if (drawn == 5)
        return "Dealer " + draws;
    return "Dealer keeps " + kept_words(kept, cards) + " and " + draws;
}

std::string hand_rank_words(const told_hand& h)
{
    std::string s = h.name ? h.name : "";
    const char* one = value_word(h.decider, false);
    const char* many = value_word(h.decider, true);
    // Deciders run from 2 to 14, so a 1 is no ace here and the name stands alone. Testing one
    // covers many too, as both are null for the same values. With "a pair", 10 and of_value the
    // result is "a pair of tens".
    if (h.decider < 2 || !one)
        return s;
    switch (h.form) {
    case decider_form::of_value:
        return s + " of " + many;
    case decider_form::high:
        return s + ", " + one + " high";
    case decider_form::values:
        return s + ", " + many;
    case decider_form::values_high:
        return s + ", " + many + " high";
    case decider_form::none:
        break;
    }
    return s;
}

std::string count_words(int count)
{
    static const char* const words[6] = {"none", "one", "two", "three", "four", "five"};
    if (count >= 0 && count <= 5)
        return words[count];
    return std::to_string(count);
}

std::string speakable(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        // Where char is signed, bytes from 128 up would be negative, pass the test for < 32 and
        // turn into spaces.
        unsigned char c = static_cast<unsigned char>(ch);
        out += (c < 32 || c == 127) ? ' ' : ch;
    }
    for (const respelling& r : respellings) {
        std::string shown = r.shown;
        for (size_t at = out.find(shown); at != std::string::npos; at = out.find(shown, at))
            out.replace(at, shown.size(), r.said);
    }
    size_t first = out.find_first_not_of(' ');
    // Text of nothing but blanks becomes empty, which the narrator takes as nothing to say.
    if (first == std::string::npos)
        return "";
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::vector<std::string> page_sentences(const char* const* lines, int count)
{
    std::string text;
    std::vector<std::string> items;
    for (int i = 0; i < count; i++) {
        std::string line = speakable(lines[i] ? lines[i] : "");
        // The line is already trimmed, so an indented dash counts too. Items are set aside and
        // come after all the sentences, wherever they stood on the page.
        if (!line.empty() && line[0] == '-') {
            items.push_back(speakable(line.substr(1)));
            continue;
        }
        // The single space joins a sentence that runs over a line end; blank lines add nothing and
        // do not end a sentence.
        if (!line.empty())
            text += (text.empty() ? "" : " ") + line;
    }
    // Sentences end at a stop, a question or an exclamation mark and a space;
    // the page's double spaces after a stop go with them.
    std::vector<std::string> out;
    std::string sentence;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == ' ' && sentence.empty())
            continue;
        sentence += c;
        bool stop = c == '.' || c == '?' || c == '!';
        // Looking at the next character keeps a stop inside a word or number, as in "2.5", from
        // splitting the sentence.
        if (stop && (i + 1 == text.size() || text[i + 1] == ' ')) {
            out.push_back(sentence);
            sentence.clear();
        }
    }
    // Text that ends without a stop is still said, as a last sentence.
    if (!sentence.empty())
        out.push_back(speakable(sentence));
    // The items "-a" and "-b" come out as "a, b."
    if (!items.empty())
        out.push_back(list_of(items) + ".");
    return out;
}
