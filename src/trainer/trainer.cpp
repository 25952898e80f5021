// The trainer's session: what it heard of the hand on the table, the advice
// and odds worked out for it, and the statistics of the game now played.
#include "trainer/trainer.h"
#include "access/narrator.h"
#include "access/notice.h"
#include "access/round_hearing.h"
#include "trainer/report.h"

#include <memory>

namespace {

// Follows the round through the callbacks in hearer and keeps one shared record, t, of the hand
// and the game. Calls are expected as dealt, any number of held, drawn, then settled; have_hand
// and drawn turn away those out of order. Advice and odds are worked out at the deal when the
// trainer is on or a report is set, and otherwise by catch_up when the panel or the speech asks.
// The handlers raise generation, so a reader of the panel can tell that its lines may be stale.
struct trainer_state {
    bool on = false;
    std::ostream* report = nullptr;
    long long hands_dealt = 0;  // in this run, for the report
    // The hand on the table, from its deal until the next.
    bool have_hand = false;
    Hand dealt {};
    int have_wilds = 0;
    hold_mask held = 0;
    // True only while odds was worked out for the present dealt and held; whatever changes either
    // must clear it.
    bool have_odds = false;
    draw_odds odds;
    std::unique_ptr<hold_advice> advice;
    bool drawn = false;
    Hand final_hand {};
    double chances[12] = {};  // of each rank, for the hold made
    // The game now played and the slot it lives in (-1: none yet).
    game_stats stats;
    int slot = -1;
};

trainer_state t;
unsigned long generation = 1;  // the panel's lines may have changed since the last one

bool working() { return t.on || t.report; }

void work_out_odds()
{
    t.odds = odds_of_hold(t.dealt, t.held, t.have_wilds);
    t.have_odds = true;
}

void on_dealt(const told_card cards[5], int have_wilds)
{
    generation++;
    t.have_hand = true;
    t.hands_dealt++;
    t.drawn = false;
    t.have_wilds = have_wilds;
    t.held = 0;
    t.dealt[0] = Card {0, 0};
    for (int p = 1; p <= 5; p++)
        t.dealt[p] = Card {cards[p - 1].value, cards[p - 1].suit};
    // Cleared before the early return, so a trainer switched on later works from this hand and not
    // the last one.
    t.advice.reset();
    t.have_odds = false;
    if (!working())
        return;
    t.advice = std::make_unique<hold_advice>();
    advise_holds(t.dealt, have_wilds, *t.advice);
    work_out_odds();
    if (t.report) {
        // t.odds is for holding nothing at this point, so the advised hold needs a count of its
        // own.
        draw_odds best = odds_of_hold(t.dealt, t.advice->holds[0].held, have_wilds);
        *t.report << dealt_report(t.hands_dealt, t.dealt, have_wilds, *t.advice, best);
    }
}

void on_held(int position, bool held)
{
    generation++;
    if (!t.have_hand || t.drawn || position < 1 || position > 5)
        return;
    int bit = 1 << (position - 1);
    // Position 3 is bit 4: holding it takes held from 1 to 5, and letting go takes it back to 1.
    t.held = held ? (t.held | bit) : (t.held & ~bit);
    t.have_odds = false;
    // With only a report running, the odds wait for on_drawn, which needs just the final hold.
    if (t.on)
        work_out_odds();
}

void on_drawn(const told_card cards[5])
{
    generation++;
    if (!t.have_hand)
        return;
    // From here until the next deal on_held ignores changes, so held stays the hold that was
    // played.
    t.drawn = true;
    for (int p = 1; p <= 5; p++)
        t.final_hand[p] = Card {cards[p - 1].value, cards[p - 1].suit};
    if (!working())
        return;
    if (!t.have_odds)
        work_out_odds();
    for (int r = 0; r < 12; r++)
        t.chances[r] = static_cast<double>(t.odds.count[r]) / static_cast<double>(t.odds.total);
    if (t.report)
        *t.report << held_report(t.held, t.odds);
}

void on_settled(const round_outcome& o)
{
    generation++;
    if (!t.have_hand || !t.drawn || !t.on)
        return;
    hand_record h;
    // record_hand raises played afterwards, so the first hand gets number 1.
    h.number = t.stats.played + 1;
    h.bet = o.bet;
    for (int i = 0; i < 5; i++) {
        h.dealt[i] = t.dealt[i + 1];
        h.drawn[i] = t.final_hand[i + 1];
    }
    h.held = t.held;
    h.player_score = o.player_score;
    h.dealer_score = o.dealer_score;
    h.winner = o.winner;
    h.money = o.money;
    record_hand(t.stats, h, t.chances);
}

void on_saved(int slot, float money, int have_wilds)
{
    generation++;
    t.slot = slot;
    // The stamp must be set before the files are written, because on_loaded compares it with the
    // slot's money and wilds to tell whose figures they are.
    t.stats.saved = true;
    t.stats.saved_money = money;
    t.stats.saved_wilds = have_wilds;
    if (t.on && !write_stats_files(slot, t.stats))
        tell_notice("The trainer could not write this game's statistics.");
}

void on_loaded(int slot, float money, int have_wilds)
{
    generation++;
    t.slot = slot;
    game_stats read;
    // Statistics of another game once saved into this slot are not this game's.
    if (read_stats_file(slot, read) && read.saved && read.saved_money == money &&
        read.saved_wilds == have_wilds)
        t.stats = read;
    else
        t.stats = game_stats {};
    t.have_hand = false;
}

void on_new_game()
{
    generation++;
    t.stats = game_stats {};
    t.slot = -1;
    t.have_hand = false;
}

const round_hearer hearer = [] {
    round_hearer h;
    h.dealt = on_dealt;
    h.held = on_held;
    h.drawn = on_drawn;
    h.settled = on_settled;
    h.saved = on_saved;
    h.loaded = on_loaded;
    h.new_game = on_new_game;
    return h;
}();

// The hand's odds and advice, worked out now if the trainer was off at the deal.
void catch_up()
{
    if (!t.have_hand)
        return;
    if (!t.advice) {
        t.advice = std::make_unique<hold_advice>();
        advise_holds(t.dealt, t.have_wilds, *t.advice);
    }
    if (!t.have_odds)
        work_out_odds();
}

}  // namespace

void trainer_start() { round_listen(&hearer); }

bool trainer_on() { return t.on; }

void trainer_set_on(bool on)
{
    t.on = on;
    generation++;
}

unsigned long trainer_panel_generation() { return generation; }

// Only the pointer is kept, so the stream must outlive its use here; null stops the report.
void trainer_report_to(std::ostream* out) { t.report = out; }

bool trainer_window_command(window_command c)
{
    if (c == window_command::trainer_toggle) {
        t.on = !t.on;
        generation++;
        narrator_say(t.on ? "Trainer on." : "Trainer off.");
        return true;
    }
    if (c == window_command::trainer_say) {
        if (!t.on) {
            narrator_say("The trainer is off: F10 turns it on.");
            return true;
        }
        narrator_say(trainer_words());
        return true;
    }
    return false;
}

std::vector<std::string> trainer_panel_lines()
{
    if (!t.on)
        return {};
    // After a hand dealt with the trainer off and no report set, the first call plays out all
    // advice_rounds rounds, so it can take far longer than later ones.
    catch_up();
    return panel_lines(t.have_hand ? &t.dealt : nullptr, t.held, t.drawn,
                       t.have_odds ? &t.odds : nullptr, t.advice.get(), t.stats);
}

std::string trainer_words()
{
    catch_up();
    return spoken_words(t.have_hand ? &t.dealt : nullptr, t.held, t.have_odds ? &t.odds : nullptr,
                        t.advice.get(), t.stats);
}

const game_stats& trainer_stats() { return t.stats; }
