// determine_hand over all 2,598,960 five-card hands, without and with wild deuces;
// s_per_hand is the time of one evaluation (printed with an SI prefix, "n" for ns).
#include <benchmark/benchmark.h>

#include "cards/census.h"
#include "cards/hand_eval.h"

namespace {

// The hands are made by the walk rather than stored (2.6 million Hands would be
// some 125 MB), so only the last card changes between most calls.
void every_hand(benchmark::State& state)
{
    const int have_wilds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int sum = 0;
        for_each_hand([&](hand_walk& w) {
            benchmark::DoNotOptimize(w.hand);
            sum += determine_hand(w.hand, have_wilds);
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FIVE_CARD_HANDS);
    state.counters["s_per_hand"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FIVE_CARD_HANDS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(every_hand)->ArgName("wilds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
