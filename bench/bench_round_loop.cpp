// The headless runner's anchor: the rules of one round and nothing else (the
// deal, both draws, the dealer's keep, its two-second wait on the platform's
// clock over the cheapest backend, both evaluations; no drawing, no keys, no
// transcript), as the throughput script plays it: bet $10, hold nothing, draw
// five. scripts/bench sets the runner's rounds per second beside this loop's.
#include "cards/cards.h"
#include "cards/hand_eval.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "round/round.h"

#include <benchmark/benchmark.h>

namespace {

// A virtual clock and nothing else: one millisecond a read, as the runner's.
class clock_backend : public backend {
public:
    void wait_for_key() override { push_key(13); }
    void idle() override { now++; }
    long millis() override { return now; }
    long seconds_of_day() override { return 0; }

private:
    long now = 0;
};

float stripped_round(float money, int have_wilds)
{
    Deck deck;
    Hand player, dealer;
    initilize_deck(deck);
    for (int i = 1; i <= 5; i++) {
        player[i] = card_from_number(deal_card(deck));
        dealer[i] = card_from_number(deal_card(deck));
    }
    for (int i = 1; i <= 5; i++)
        player[i] = card_from_number(deal_card(deck));
    // The dealer's wait, as the round reads the clock.
    long start = clock_ms();
    while ((clock_ms() - start) / 1000.0 <= 2.0) {
    }
    int keep[6] = {0, 0, 0, 0, 0, 0};
    dealer_choice(dealer, have_wilds, keep);
    for (int i = 1; i <= 5; i++)
        if (!keep[i])
            dealer[i] = card_from_number(deal_card(deck));
    int player_score = determine_hand(player, have_wilds);
    int dealer_score = determine_hand(dealer, have_wilds);
    if (player_score < dealer_score)
        money -= 10;
    else if (player_score > dealer_score)
        money += 10;
    // A broke player starts again with $100, as a new game would.
    return money < 10 ? 100 : money;
}

void rounds(benchmark::State& state)
{
    clock_backend b;
    platform_start(&b);
    srand15(7);
    float money = 100;
    for (auto _ : state) {
        money = stripped_round(money, 0);
        benchmark::DoNotOptimize(money);
    }
    state.SetItemsProcessed(state.iterations());
    platform_stop();
}

}  // namespace

BENCHMARK(rounds);

BENCHMARK_MAIN();
