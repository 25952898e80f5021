// The narrator's answers to the player's own keys: the review keys, the
// history of lines said, speech switched on and off, and how much it says.
#include "access/narrator.h"
#include "access/narrator_state.h"
#include "access/narrator_words.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<utterance> one_line(const std::string& text) { return {{text, false}}; }

// Once the draw is made the holds are spent, so the answer is the hand alone. Before it a second
// utterance follows, and an empty hold_words() becomes "No cards held" rather than silence.
std::vector<utterance> hand_review()
{
    const table_state& t = narration.table;
    if (!t.dealt)
        return one_line("No cards dealt yet");
    std::vector<utterance> out = one_line(hand_words(hand_owner::player, t.hands[0]));
    std::string holds = t.drawn ? "" : hold_words();
    if (!t.drawn)
        out.push_back({holds.empty() ? std::string("No cards held") : holds, false});
    return out;
}

std::vector<utterance> money_review()
{
    // Prompts on the current screen win over the table, which outlives its screen and may still
    // carry the last round's money and bet.
    const screen_state& s = narration.screen;
    // The bet screen's own lines say the money and the bet as typed so far.
    if (!s.prompts.empty()) {
        std::vector<utterance> out;
        for (const prompt_state& p : s.prompts)
            out.push_back({speakable(p.label + p.text), false});
        return out;
    }
    const table_state& t = narration.table;
    if (t.money.empty())
        return one_line("No bet made yet");
    return one_line("Your money: $" + t.money + ". Your bet: $" + t.bet + ".");
}

std::vector<utterance> history_step(bool back)
{
    narrator_state& n = narration;
    if (n.history.empty())
        return one_line("Nothing said yet");
    if (back) {
        if (n.history_at == 0)
            return one_line("No earlier line: " + n.history.front());
        n.history_at--;
    } else {
        if (n.history_at + 1 >= n.history.size()) {
            n.history_at = n.history.size() - 1;
            return one_line("No later line: " + n.history.back());
        }
        n.history_at++;
    }
    return one_line(n.history[n.history_at]);
}

const char* level_words(narration_level level)
{
    switch (level) {
    case narration_level::brief:
        return "Brief speech";
    case narration_level::full:
        return "Full speech";
    case narration_level::normal:
        break;
    }
    // Reached for normal, and for a value outside the enumerators, so the result is never null.
    return "Normal speech";
}

}  // namespace

void narrator_switchable(speech_sink* (*open_service)())
{
    narration.open_service = open_service;
    narration.listening = true;
}

void narrator_set_speaking(bool on, bool announce)
{
    narrator_state& n = narration;
    if (!n.listening)
        return;
    // The sink is opened once and then kept. If the service returns nullptr, sink stays null and
    // the next switch on tries again.
    if (on && !n.sink && n.open_service)
        n.sink = n.open_service();
    if (!n.sink)
        return;
    if (!on) {
        // Its word first, then quiet.
        if (n.speaking && announce)
            speak_now(one_line("Speech off"));
        n.speaking = false;
        n.batch.clear();
        return;
    }
    // Read before speaking is set: switching on when already on must not say the whole screen
    // again.
    bool was = n.speaking;
    n.speaking = true;
    // screen_words() below says the screen whole, so lines left in the batch would be heard twice
    // at the next wait. The arrow flags describe that batch and are reset with it.
    n.batch.clear();
    n.arrow_held = n.arrow_only = false;
    if (!announce || was)
        return;
    std::vector<utterance> out = one_line("Speech on");
    for (utterance& u : screen_words())
        out.push_back(std::move(u));
    speak_now(std::move(out));
}

bool narrator_speaking() { return narration.speaking; }

void narrator_set_level(narration_level level, bool announce)
{
    narration.level = level;
    if (announce)
        speak_now(one_line(level_words(level)));
}

narration_level narrator_level() { return narration.level; }

void narrator_review(review_item what)
{
    // The test is listening, not speaking: the model follows the screens while speech is off, so
    // an answer can still be built and handed to speak_now.
    if (!narration.listening)
        return;
    const table_state& t = narration.table;
    std::vector<utterance> out;
    switch (what) {
    case review_item::hand:
        out = hand_review();
        break;
    case review_item::dealer:
        out = t.dealt ? one_line(hand_words(hand_owner::dealer, t.hands[1]))
                      : one_line("No cards dealt yet");
        break;
    case review_item::money:
        out = money_review();
        break;
    case review_item::result:
        out = t.result.empty() ? one_line("No result yet") : t.result;
        break;
    case review_item::back:
    case review_item::forward:
        out = history_step(what == review_item::back);
        break;
    }
    speak_now(std::move(out));
}

void narrator_say_keys(const std::string& window_keys)
{
    if (!narration.listening)
        return;
    std::vector<utterance> out;
    const std::string& keys = narration.screen.keys;
    out.push_back({keys.empty() ? std::string("Any key goes on") : keys, false});
    if (!window_keys.empty())
        out.push_back({window_keys, false});
    speak_now(std::move(out));
}

void narrator_silence()
{
    if (!narration.speaking || !narration.sink)
        return;
    // Kept words are being cut off too, so the next batch must not queue behind them.
    narration.kept_until_ms = 0;
    narration.sink->speak({}, true);
}
