// The narrator: what the screens tell it (access/speech.h), kept as a small
// model of the screen, and the words for whatever is new at each wait.
#include "access/narrator.h"
#include "access/cues.h"
#include "access/narrator_state.h"
#include "access/narrator_words.h"
#include "access/notice.h"
#include "access/speech.h"
#include "platform/backend.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

narrator_state narration;

namespace {

// The lines said, for the history key; older ones go.
constexpr size_t history_kept = 100;
// How long an engine takes over kept words, at its own rate, on the long
// side: a result of three lines comes to six or seven seconds.
constexpr long kept_ms_per_char = 70;
constexpr long kept_ms_per_line = 300;

long now_ms()
{
    backend* b = active_backend();
    return b ? b->millis() : 0;
}

// One line for the batch. A repeat of the line just said is dropped, unless
// it may_repeat: a typed letter (a name may have two of one letter), an item.
void say(const std::string& text, bool assertive = false, bool may_repeat = false,
         bool keep = false)
{
    std::string words = speakable(text);
    if (words.empty())
        return;
    const std::string& last =
        narration.batch.empty() ? narration.last_said : narration.batch.back().text;
    if (!may_repeat && words == last)
        return;
    narration.batch.push_back({std::move(words), assertive, keep});
    narration.arrow_only = false;
}

// A line that stands on the screen, said again with it.
void say_line(const std::string& text, bool assertive = false, int item = -1)
{
    std::string words = speakable(text);
    if (words.empty())
        return;
    narration.screen.lines.push_back({{words, assertive, assertive}, item});
    say(words, assertive, item >= 0, assertive);
}

int owner_index(hand_owner who) { return who == hand_owner::player ? 0 : 1; }

void keep_hand(hand_owner who, const told_card cards[5])
{
    narration.screen.table = true;
    narration.table.dealt = true;
    for (int i = 0; i < 5; i++)
        narration.table.hands[owner_index(who)][i] = cards[i];
}

std::string arrow_words()
{
    const screen_state& s = narration.screen;
    if (s.arrow < 0 || s.arrow >= s.arrow_count || s.arrow >= static_cast<int>(s.items.size()))
        return "";
    return s.items[static_cast<size_t>(s.arrow)] + ", " + std::to_string(s.arrow + 1) + " of " +
        std::to_string(s.arrow_count);
}

std::string edit_words(const std::string& text)
{
    std::string trimmed = speakable(text);
    if (text.empty())
        return "empty";
    return trimmed.empty() ? "blank" : trimmed;
}

// What is left of a name after a deletion, its spaces at the end heard too.
std::string left_words(const std::string& text)
{
    std::string words = edit_words(text);
    if (words == "blank")
        words.clear();
    for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; i--)
        words += words.empty() ? "space" : ", space";
    return words;
}

void remember(const std::vector<utterance>& out)
{
    for (const utterance& u : out)
        narration.history.push_back(u.text);
    while (narration.history.size() > history_kept)
        narration.history.pop_front();
    narration.history_at = narration.history.size();
}

}  // namespace

std::string hold_words()
{
    std::vector<int> held;
    for (int i = 0; i < 5; i++)
        if (narration.table.held[i])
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

std::vector<utterance> screen_words()
{
    std::vector<utterance> out;
    auto add = [&out](const std::string& s, bool assertive = false) {
        if (!s.empty())
            out.push_back({speakable(s), assertive});
    };
    const screen_state& s = narration.screen;
    const table_state& t = narration.table;
    if (s.table) {
        add(hand_words(hand_owner::player, t.hands[0]));
        if (!t.drawn)
            add(hold_words());
        add(hand_words(hand_owner::dealer, t.hands[1]));
        if (!t.money.empty())
            add("Your money: $" + t.money + ". Your bet: $" + t.bet + ".");
        add(t.rule);
        for (const utterance& u : t.result)
            out.push_back(u);
        return out;
    }
    for (const screen_line& l : s.lines) {
        // The row being saved into, as it stands now.
        if (s.editing && l.item >= 0 && l.item == s.edit_item)
            add("Name: " + edit_words(s.edit) + s.edit_rest);
        else
            out.push_back(l.words);
    }
    for (const prompt_state& p : s.prompts)
        add(p.label + p.text);
    if (s.editing && s.edit_item < 0)
        add("Name: " + edit_words(s.edit));
    add(arrow_words());
    return out;
}

void speak_now(std::vector<utterance> batch)
{
    if (!narration.speaking || !narration.sink)
        return;
    // Asked for: it cuts in, kept words too.
    narration.kept_until_ms = 0;
    narration.sink->speak(batch, true);
}

// A notice (a save that failed, and why): said as a result is, whole, ahead
// of the screen the game goes on to.
static void hear_notice(const char* text)
{
    if (narration.listening && text)
        say(text, true, false, true);
}

void narrator_start(speech_sink* sink)
{
    add_notice_hearer(hear_notice);
    // Without a sink the narrator takes nothing in, so its state is still
    // fresh: the page's first picture need not wait for an empty state's copy.
    if (narration.listening)
        narration = narrator_state();
    narration.sink = sink;
    narration.listening = narration.speaking = sink != nullptr;
}

void narrator_wait()
{
    narrator_state& n = narration;
    if (!n.listening)
        return;
    // Steps the arrow takes on its way to where the keys already queued
    // leave it are not news: only where it stops is said.
    if (n.arrow_only && queued_keys() > 0) {
        n.arrow_held = true;
        return;
    }
    n.arrow_held = false;
    n.arrow_only = false;
    // At full verbosity a screen's keys follow its first words.
    if (n.level == narration_level::full && !n.screen.keys_said && !n.screen.keys.empty() &&
        !n.batch.empty()) {
        n.screen.keys_said = true;
        say(n.screen.keys);
    }
    bool interrupt = n.interrupt;
    n.interrupt = false;
    if (n.batch.empty())
        return;
    std::vector<utterance> out = std::move(n.batch);
    n.batch.clear();
    n.screen.batch_start = 0;
    n.last_said = out.back().text;
    if (!n.speaking || !n.sink)
        return;
    // Kept words still being said are not cut off by what typed-ahead keys
    // led to: that waits its turn behind them.
    long now = now_ms();
    if (now < n.kept_until_ms)
        interrupt = false;
    long until = std::max(now, n.kept_until_ms);
    for (const utterance& u : out) {
        until += kept_ms_per_line + kept_ms_per_char * static_cast<long>(u.text.size());
        if (u.keep)
            n.kept_until_ms = until;
    }
    remember(out);
    n.sink->speak(out, interrupt);
}

void narrator_stop()
{
    narration.arrow_only = false;
    narrator_wait();
    narration = narrator_state();
}

void narrator_repeat()
{
    narrator_state& n = narration;
    if (!n.listening)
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
    speak_now(std::move(out));
}

void narrator_announce(const std::string& text, bool cut_in)
{
    if (!narration.speaking || !narration.sink || text.empty())
        return;
    if (cut_in)
        speak_now({{text, true}});
    else
        narration.sink->speak({{text, false}}, false);
}

void tell_screen()
{
    narrator_state& n = narration;
    if (!n.listening)
        return;
    // What the last screen had to say and could not yet: the arrow's last
    // stop before the keys that left it (the choice, said once), and kept
    // words (a result), ahead of the screen they led to.
    std::vector<utterance> carried;
    if (n.arrow_held)
        carried = std::move(n.batch);
    else
        for (utterance& u : n.batch)
            if (u.keep)
                carried.push_back(std::move(u));
    if (!n.chosen.empty()) {
        carried.push_back({speakable(n.chosen), true, true});
        n.chosen.clear();
    }
    n.batch = std::move(carried);
    n.screen = screen_state();
    n.screen.batch_start = n.batch.size();
    n.arrow_held = n.arrow_only = false;
    n.interrupt = true;
}

void tell_message(const char* text, bool urgent)
{
    cue_tell_message(text);
    if (narration.listening && text)
        say_line(text, urgent);
}

void tell_page(const char* const* lines, int count)
{
    if (!narration.listening)
        return;
    for (const std::string& s : page_sentences(lines, count))
        say_line(s);
}

void tell_card(told_card card)
{
    if (narration.listening)
        say_line(card_words(card));
}

void tell_item(const char* part, const char* second, const char* third)
{
    narrator_state& n = narration;
    if (!n.listening)
        return;
    const char* parts[3] = {part, second, third};
    std::string words;
    for (const char* p : parts) {
        std::string s = p ? speakable(p) : "";
        if (!s.empty())
            words += (words.empty() ? "" : ", ") + s;
    }
    int index = static_cast<int>(n.screen.items.size());
    n.screen.items.push_back(words);
    // Brief: a menu is its arrow's item alone, so its title goes unsaid.
    if (index == 0 && n.level == narration_level::brief) {
        auto from =
            n.batch.begin() + static_cast<long>(std::min(n.screen.batch_start, n.batch.size()));
        n.batch.erase(
            std::remove_if(from, n.batch.end(), [](const utterance& u) { return !u.keep; }),
            n.batch.end());
    }
    // Items alike (two empty slots) are each said: they are places in a list.
    // Below full only the arrow's item is said.
    n.screen.lines.push_back({{words, false}, index});
    if (n.level == narration_level::full)
        say(words, false, true);
}

void tell_row_being_named(int item, const char* second, const char* third)
{
    narrator_state& n = narration;
    if (!n.listening || item < 0)
        return;
    std::string rest;
    for (const char* p : {second, third}) {
        std::string s = p ? speakable(p) : "";
        if (!s.empty())
            rest += ", " + s;
    }
    n.screen.edit_item = item;
    n.screen.edit_rest = rest;
}

void tell_arrow(int item, int count)
{
    narrator_state& n = narration;
    if (!n.listening || (n.screen.arrow_told && item == n.screen.arrow))
        return;
    n.screen.arrow_told = true;
    n.screen.arrow = item;
    n.screen.arrow_count = count;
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
    narrator_state& n = narration;
    if (!n.listening || !label || !text)
        return;
    for (prompt_state& p : n.screen.prompts) {
        if (p.label != label)
            continue;
        if (p.text == text)
            return;
        p.text = text;
        say(p.label + p.text);
        n.interrupt = true;
        return;
    }
    n.screen.prompts.push_back({label, text});
    say(n.screen.prompts.back().label + text);
}

void tell_name_edit(const char* text)
{
    narrator_state& n = narration;
    if (!n.listening || !text)
        return;
    std::string now = text;
    screen_state& s = n.screen;
    if (!s.editing) {
        s.editing = true;
        s.edit = now;
        // A name already there is said whole, and that typing goes on from it.
        if (now.empty())
            say("Name: empty");
        else
            say("Name: " + edit_words(now) + ". Typing adds to it; Backspace deletes.");
        return;
    }
    if (s.edit == now)
        return;
    std::string before = std::move(s.edit);
    s.edit = now;
    n.interrupt = true;
    // A letter typed is said alone; after a deletion, what is left.
    if (now.size() == before.size() + 1 && now.compare(0, before.size(), before) == 0) {
        char c = now.back();
        say(c == ' ' ? std::string("space") : std::string(1, c), false, true);
        return;
    }
    say(left_words(now), false, true);
}

void tell_hand(hand_owner who, const told_card cards[5])
{
    cue_tell_hand(who);
    if (!narration.listening)
        return;
    keep_hand(who, cards);
    say(hand_words(who, narration.table.hands[owner_index(who)]));
}

void tell_hold(int position, bool held)
{
    cue_tell_hold(held);
    if (!narration.listening || position < 1 || position > 5)
        return;
    narration.table.held[position - 1] = held;
    say(std::string(held ? "Holding card " : "Not holding card ") +
        static_cast<char>('0' + position) + ", " +
        card_words(narration.table.hands[0][position - 1]));
}

void tell_draw(hand_owner who, const bool kept[5], const told_card cards[5])
{
    cue_tell_draw(who);
    if (!narration.listening)
        return;
    keep_hand(who, cards);
    narration.table.drawn = true;
    say(draw_words(who, kept, cards), false, false, true);
    int drawn = 0;
    for (int i = 0; i < 5; i++)
        drawn += !kept[i];
    // The new hand whole, so that the player need not put it together
    // (five new cards are the hand already).
    if (who == hand_owner::player && drawn > 0 && drawn < 5)
        say(hand_words(who, narration.table.hands[0]), false, false, true);
}

void tell_stakes(const char* money, const char* bet)
{
    if (!narration.listening || !money || !bet)
        return;
    // A new round: the last one's table goes.
    narration.table = table_state();
    narration.table.money = money;
    narration.table.bet = bet;
}

void tell_rule(const char* rule)
{
    if (!narration.listening || !rule)
        return;
    narration.table.rule = speakable(rule);
    say(narration.table.rule);
}

void tell_chosen(const char* text)
{
    if (narration.listening && text)
        narration.chosen = text;
}

void tell_keys(const char* keys)
{
    if (narration.listening && keys)
        narration.screen.keys = speakable(keys);
}

void tell_refused(const char* why)
{
    cue_tell_refused_key();
    if (!narration.listening || !why)
        return;
    // Said even when it is the line just said: each refused key is answered.
    say(why, true, true);
    narration.interrupt = true;
}

void tell_result(const told_hand& player, const told_hand& dealer, int winner, const char* money)
{
    cue_tell_result(winner);
    narrator_state& n = narration;
    if (!n.listening)
        return;
    std::string now = money ? money : "";
    std::string outcome;
    if (winner == 1)
        outcome = "You win $" + n.table.bet + ". ";
    else if (winner == 0)
        outcome = "You lose $" + n.table.bet + ". ";
    else
        outcome = "A tie. ";
    n.table.result = {{"You have " + hand_rank_words(player), true, true},
                      {"Dealer has " + hand_rank_words(dealer), true, true},
                      {outcome + "You have $" + now + ".", true, true}};
    n.table.money = now;
    for (const utterance& u : n.table.result)
        say(u.text, true, false, true);
}

void narrator_say(const std::string& text) { narrator_announce(speakable(text)); }
