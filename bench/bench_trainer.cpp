// The trainer's cost for one hand on one core: the advice (32 holds against
// the dealer's rule) and the exact odds of a hold, the dearest hold being
// none at all (every draw of five from 47). Goal: under 50 ms a hand.
#include <benchmark/benchmark.h>

#include "trainer/odds.h"

namespace {

struct sample_hand {
    Hand hand;
    sample_hand()
    {
        // A pair of nines, an ace, a seven and a four.
        const Card cards[5] = {{9, 1}, {9, 3}, {1, 2}, {7, 4}, {4, 1}};
        hand[0] = Card {0, 0};
        for (int p = 1; p <= 5; p++)
            hand[p] = cards[p - 1];
    }
};

void advice(benchmark::State& state)
{
    sample_hand h;
    const int have_wilds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        hold_advice a;
        advise_holds(h.hand, have_wilds, a);
        benchmark::DoNotOptimize(a.holds[0].net);
    }
}

void odds_drawing_five(benchmark::State& state)
{
    sample_hand h;
    for (auto _ : state) {
        draw_odds o = odds_of_hold(h.hand, 0, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(o.total);
    }
}

// What a hand costs the trainer at most: the advice, then the odds of drawing five.
void whole_hand(benchmark::State& state)
{
    sample_hand h;
    for (auto _ : state) {
        hold_advice a;
        advise_holds(h.hand, 0, a);
        draw_odds o = odds_of_hold(h.hand, 0, 0);
        benchmark::DoNotOptimize(o.total);
        benchmark::DoNotOptimize(a.holds[0].net);
    }
}

}  // namespace

BENCHMARK(advice)->ArgName("wilds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(odds_drawing_five)->ArgName("wilds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(whole_hand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
