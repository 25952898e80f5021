// The narrator: what the screens tell it (access/speech.h), kept as a small
// model of the screen, and the words for whatever is new at each wait.
#include "access/narrator.h"
#include "access/speech.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const char* const value_words[13] = {"ace",   "two",  "three", "four", "five",  "six", "seven",
                                     "eight", "nine", "ten",   "jack", "queen", "king"};
const char* const suit_words[4] = {"clubs", "spades", "hearts", "diamonds"};

struct prompt_state {
    std::string label, text;
};

struct narrator_state {
    speech_sink* sink = nullptr;
    std::vector<utterance> batch;  // told since the last wait
    bool interrupt = false;

    // The screen as told since its start.
    std::vector<std::string> items;  // the arrow's list, as said beside the arrow
    int arrow = -1;                  // the item the arrow was last said on
    bool arrow_told = false;
    std::vector<prompt_state> prompts;
    bool editing = false;
    std::string edit;
    told_card hands[2][5] {};
};

narrator_state n;

// Control codes (the instructions' tab) read as spaces; the ends trimmed.
std::string clean(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        out += (c < 32 || c == 127) ? ' ' : ch;
    }
    size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

void say(const std::string& text, bool assertive = false)
{
    std::string words = clean(text);
    if (!words.empty())
        n.batch.push_back({std::move(words), assertive});
}

std::string card_words(told_card c)
{
    if (c.value == 0)
        return "face down";
    if (c.value < 1 || c.value > 13 || c.suit < 1 || c.suit > 4)
        return "a card";
    return std::string(value_words[c.value - 1]) + " of " + suit_words[c.suit - 1];
}

int owner_index(hand_owner who) { return who == hand_owner::player ? 0 : 1; }

std::string hand_words(hand_owner who)
{
    const told_card* cards = n.hands[owner_index(who)];
    std::string s = who == hand_owner::player ? "top row: " : "bottom row: ";
    bool all_alike = true;
    for (int i = 1; i < 5; i++)
        all_alike = all_alike && card_words(cards[i]) == card_words(cards[0]);
    if (all_alike)
        return s + "all " + card_words(cards[0]);
    for (int i = 0; i < 5; i++)
        s += (i ? ", " : "") + card_words(cards[i]);
    return s;
}

void keep_hand(hand_owner who, const told_card cards[5])
{
    for (int i = 0; i < 5; i++)
        n.hands[owner_index(who)][i] = cards[i];
}

}  // namespace

void narrator_start(speech_sink* sink)
{
    // Without a sink the narrator takes nothing in, so its state is still
    // fresh: the page's first picture need not wait for an empty state's copy.
    if (n.sink)
        n = narrator_state();
    n.sink = sink;
}

void narrator_wait()
{
    if (!n.sink)
        return;
    bool interrupt = n.interrupt;
    n.interrupt = false;
    if (n.batch.empty())
        return;
    std::vector<utterance> out = std::move(n.batch);
    n.batch.clear();
    n.sink->speak(out, interrupt);
}

void narrator_stop()
{
    narrator_wait();
    n = narrator_state();
}

void tell_screen()
{
    if (!n.sink)
        return;
    speech_sink* sink = n.sink;
    n = narrator_state();
    n.sink = sink;
    n.interrupt = true;
}

void tell_message(const char* text, bool urgent)
{
    if (n.sink && text)
        say(text, urgent);
}

void tell_page(const char* const* lines, int count)
{
    if (!n.sink)
        return;
    for (int i = 0; i < count; i++)
        say(lines[i]);
}

void tell_card(told_card card)
{
    if (n.sink)
        say(card_words(card));
}

void tell_item(const char* part, const char* second, const char* third)
{
    if (!n.sink)
        return;
    const char* parts[3] = {part, second, third};
    std::string listed, beside;
    for (const char* p : parts) {
        if (!p || !*p)
            continue;
        listed += (listed.empty() ? "" : ", ") + std::string(p);
        beside += (beside.empty() ? "" : ", ") + clean(p);
    }
    n.items.push_back(beside);
    say(listed);
}

void tell_arrow(int item, int count)
{
    if (!n.sink || (n.arrow_told && item == n.arrow))
        return;
    n.arrow_told = true;
    n.arrow = item;
    if (item < 0 || item >= count || item >= static_cast<int>(n.items.size()))
        return;
    say(n.items[static_cast<size_t>(item)] + ", chosen");
    n.interrupt = true;
}

void tell_prompt(const char* label, const char* text)
{
    if (!n.sink || !label || !text)
        return;
    for (prompt_state& p : n.prompts) {
        if (p.label != label)
            continue;
        if (p.text == text)
            return;
        p.text = text;
        say(p.label + p.text);
        n.interrupt = true;
        return;
    }
    n.prompts.push_back({label, text});
    say(n.prompts.back().label + text);
}

void tell_name_edit(const char* text)
{
    if (!n.sink || !text)
        return;
    // The name as the editor opens stands on the slot's row already.
    if (!n.editing) {
        n.editing = true;
        n.edit = text;
        return;
    }
    if (n.edit == text)
        return;
    n.edit = text;
    say(n.edit);
}

void tell_hand(hand_owner who, const told_card cards[5])
{
    if (!n.sink)
        return;
    keep_hand(who, cards);
    say(hand_words(who));
}

void tell_hold(int position, bool held)
{
    if (!n.sink || position < 1 || position > 5)
        return;
    say(std::string(held ? "HOLDING card " : "HOLDING off card ") +
        static_cast<char>('0' + position) + ", " + card_words(n.hands[0][position - 1]));
}

void tell_draw(hand_owner who, const bool kept[5], const told_card cards[5])
{
    if (!n.sink)
        return;
    keep_hand(who, cards);
    bool drew = false;
    for (int i = 0; i < 5; i++)
        drew = drew || !kept[i];
    if (drew)
        say(hand_words(who));
}

void tell_stakes(const char* /*money*/, const char* /*bet*/) {}

void tell_result(const told_hand& player, const told_hand& dealer, int winner,
                 const char* /*money*/)
{
    if (!n.sink)
        return;
    say(std::string("You have ") + player.name, true);
    say(std::string("I have ") + dealer.name, true);
    say(winner == 1 ? "YOU WIN!" : winner == 0 ? "YOU LOSE!" : "YOU TIE!", true);
}
