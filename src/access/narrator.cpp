// The narrator: what the screens tell it (access/speech.h), kept as a small
// model of the screen, and the words for whatever is new at each wait.
#include "access/narrator.h"
#include "access/narrator_words.h"
#include "access/speech.h"
#include "platform/backend.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct prompt_state {
    std::string label, text;
};

struct narrator_state {
    speech_sink* sink = nullptr;
    std::vector<utterance> batch;  // told since the last wait
    bool interrupt = false;
    std::string last_said;  // nothing is said twice in a row
    // The batch is one arrow line and more keys wait (a press's arrow steps,
    // keys typed ahead): it is held, and a later step replaces it.
    bool arrow_only = false;
    bool arrow_held = false;

    // The screen as told since its start, for saying it all again.
    std::vector<utterance> lines;    // its messages, items and pages
    std::vector<std::string> items;  // the arrow's list
    int arrow = -1;                  // the item the arrow was last told on
    int arrow_count = 0;
    bool arrow_told = false;
    std::vector<prompt_state> prompts;
    bool editing = false;
    std::string edit;
    bool table = false;
    told_card hands[2][5] {};
    bool held[5] {};
    bool drawn = false;  // the holds are spent
    std::string money, bet;
    std::vector<utterance> result;
};

narrator_state n;

// One line for the batch. A repeat of the line just said is dropped, unless
// it may_repeat: a typed letter (a name may have two of one letter), an item.
void say(const std::string& text, bool assertive = false, bool may_repeat = false)
{
    std::string words = speakable(text);
    if (words.empty())
        return;
    const std::string& last = n.batch.empty() ? n.last_said : n.batch.back().text;
    if (!may_repeat && words == last)
        return;
    n.batch.push_back({std::move(words), assertive});
    n.arrow_only = false;
}

// A line that stands on the screen, said again with it.
void say_line(const std::string& text, bool assertive = false)
{
    std::string words = speakable(text);
    if (words.empty())
        return;
    n.lines.push_back({words, assertive});
    say(words, assertive);
}

int owner_index(hand_owner who) { return who == hand_owner::player ? 0 : 1; }

void keep_hand(hand_owner who, const told_card cards[5])
{
    n.table = true;
    for (int i = 0; i < 5; i++)
        n.hands[owner_index(who)][i] = cards[i];
}

std::string arrow_words()
{
    if (n.arrow < 0 || n.arrow >= n.arrow_count || n.arrow >= static_cast<int>(n.items.size()))
        return "";
    return n.items[static_cast<size_t>(n.arrow)] + ", " + std::to_string(n.arrow + 1) + " of " +
        std::to_string(n.arrow_count);
}

std::string edit_words(const std::string& text)
{
    std::string trimmed = speakable(text);
    if (text.empty())
        return "empty";
    return trimmed.empty() ? "blank" : trimmed;
}

std::string hold_words()
{
    std::vector<int> held;
    for (int i = 0; i < 5; i++)
        if (n.held[i])
            held.push_back(i + 1);
    if (held.empty())
        return "";
    std::string s = held.size() == 1 ? "Holding card " : "Holding cards ";
    for (size_t i = 0; i < held.size(); i++) {
        const char* between = i == 0 ? "" : i + 1 == held.size() ? " and " : ", ";
        s += between + std::to_string(held[i]);
    }
    return s;
}

// The whole screen as it stands: the table (both hands, the holds, the
// money and the bet, the result), or the screen's lines and where it waits.
std::vector<utterance> screen_words()
{
    std::vector<utterance> out;
    auto add = [&out](const std::string& s, bool assertive = false) {
        if (!s.empty())
            out.push_back({speakable(s), assertive});
    };
    if (n.table) {
        add(hand_words(hand_owner::player, n.hands[0]));
        if (!n.drawn)
            add(hold_words());
        add(hand_words(hand_owner::dealer, n.hands[1]));
        if (!n.money.empty())
            add("Your money: $" + n.money + ". Your bet: $" + n.bet + ".");
        for (const utterance& u : n.result)
            out.push_back(u);
        return out;
    }
    for (const utterance& u : n.lines)
        out.push_back(u);
    for (const prompt_state& p : n.prompts)
        add(p.label + p.text);
    if (n.editing)
        add("Name: " + edit_words(n.edit));
    add(arrow_words());
    return out;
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
    // Steps the arrow takes on its way to where the keys already queued
    // leave it are not news: only where it stops is said.
    if (n.arrow_only && queued_keys() > 0) {
        n.arrow_held = true;
        return;
    }
    n.arrow_held = false;
    n.arrow_only = false;
    bool interrupt = n.interrupt;
    n.interrupt = false;
    if (n.batch.empty())
        return;
    std::vector<utterance> out = std::move(n.batch);
    n.batch.clear();
    n.last_said = out.back().text;
    n.sink->speak(out, interrupt);
}

void narrator_stop()
{
    n.arrow_only = false;
    narrator_wait();
    n = narrator_state();
}

void narrator_repeat()
{
    if (!n.sink)
        return;
    // A held arrow line is part of the screen said now.
    if (n.arrow_held) {
        n.batch.clear();
        n.arrow_held = n.arrow_only = false;
    }
    std::vector<utterance> out = screen_words();
    if (out.empty())
        return;
    n.last_said = out.back().text;
    n.sink->speak(out, true);
}

void tell_screen()
{
    if (!n.sink)
        return;
    speech_sink* sink = n.sink;
    std::string last = std::move(n.last_said);
    // The arrow's last stop before the keys that left the screen: the choice,
    // said once, ahead of the screen it led to.
    std::vector<utterance> chosen;
    if (n.arrow_held)
        chosen = std::move(n.batch);
    n = narrator_state();
    n.sink = sink;
    n.last_said = std::move(last);
    n.batch = std::move(chosen);
    n.interrupt = true;
}

void tell_message(const char* text, bool urgent)
{
    if (n.sink && text)
        say_line(text, urgent);
}

void tell_page(const char* const* lines, int count)
{
    if (!n.sink)
        return;
    for (const std::string& s : page_sentences(lines, count))
        say_line(s);
}

void tell_card(told_card card)
{
    if (n.sink)
        say_line(card_words(card));
}

void tell_item(const char* part, const char* second, const char* third)
{
    if (!n.sink)
        return;
    const char* parts[3] = {part, second, third};
    std::string words;
    for (const char* p : parts) {
        std::string s = p ? speakable(p) : "";
        if (!s.empty())
            words += (words.empty() ? "" : ", ") + s;
    }
    n.items.push_back(words);
    // Items alike (two empty slots) are each said: they are places in a list.
    n.lines.push_back({words, false});
    say(words, false, true);
}

void tell_arrow(int item, int count)
{
    if (!n.sink || (n.arrow_told && item == n.arrow))
        return;
    n.arrow_told = true;
    n.arrow = item;
    n.arrow_count = count;
    std::string words = arrow_words();
    if (words.empty())
        return;
    if (n.arrow_held) {
        n.batch.clear();  // a step on the way: the next one replaces it
        n.arrow_held = false;
    }
    say(words);
    n.arrow_only = n.batch.size() == 1;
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
    std::string now = text;
    if (!n.editing) {
        n.editing = true;
        n.edit = now;
        say("Name: " + edit_words(now));
        return;
    }
    if (n.edit == now)
        return;
    std::string before = std::move(n.edit);
    n.edit = now;
    n.interrupt = true;
    // A letter typed is said alone; after a deletion, what is left.
    if (now.size() == before.size() + 1 && now.compare(0, before.size(), before) == 0) {
        char c = now.back();
        say(c == ' ' ? std::string("space") : std::string(1, c), false, true);
        return;
    }
    say(edit_words(now), false, true);
}

void tell_hand(hand_owner who, const told_card cards[5])
{
    if (!n.sink)
        return;
    keep_hand(who, cards);
    say(hand_words(who, n.hands[owner_index(who)]));
}

void tell_hold(int position, bool held)
{
    if (!n.sink || position < 1 || position > 5)
        return;
    n.held[position - 1] = held;
    say(std::string(held ? "Holding card " : "Not holding card ") +
        static_cast<char>('0' + position) + ", " + card_words(n.hands[0][position - 1]));
}

void tell_draw(hand_owner who, const bool kept[5], const told_card cards[5])
{
    if (!n.sink)
        return;
    keep_hand(who, cards);
    n.drawn = true;
    say(draw_words(who, kept, cards));
    int drawn = 0;
    for (int i = 0; i < 5; i++)
        drawn += !kept[i];
    // The new hand whole, so that the player need not put it together
    // (five new cards are the hand already).
    if (who == hand_owner::player && drawn > 0 && drawn < 5)
        say(hand_words(who, n.hands[0]));
}

void tell_stakes(const char* money, const char* bet)
{
    if (!n.sink || !money || !bet)
        return;
    n.money = money;
    n.bet = bet;
}

void tell_result(const told_hand& player, const told_hand& dealer, int winner, const char* money)
{
    if (!n.sink)
        return;
    std::string now = money ? money : "";
    std::string outcome;
    if (winner == 1)
        outcome = "You win $" + n.bet + ". ";
    else if (winner == 0)
        outcome = "You lose $" + n.bet + ". ";
    else
        outcome = "A tie. ";
    n.result = {{"You have " + hand_rank_words(player), true},
                {"Dealer has " + hand_rank_words(dealer), true},
                {outcome + "You have $" + now + ".", true}};
    n.money = now;
    for (const utterance& u : n.result)
        say(u.text, true);
}

void narrator_say(const std::string& text)
{
    if (!n.sink)
        return;
    std::string words = speakable(text);
    if (words.empty())
        return;
    n.last_said = words;
    n.sink->speak({{words, true}}, true);
}
