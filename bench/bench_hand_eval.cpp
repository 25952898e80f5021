// determine_hand over all 2,598,960 five-card hands, without and with wild deuces;
// s_per_hand is the time of one evaluation (printed with an SI prefix, "n" for ns).
#include <benchmark/benchmark.h>

#include "cards/cards.h"
#include "cards/hand_eval.h"

namespace {

// The hands are built in the loops rather than stored (2.6 million Hands would be
// some 125 MB), so only the last card changes between most calls.
void every_hand(benchmark::State& state)
{
    const int have_wilds = static_cast<int>(state.range(0));
    Card card[53];
    for (int k = 1; k <= 52; k++)
        card[k] = card_from_number(k);

    for (auto _ : state) {
        Hand h{};
        int sum = 0;
        for (int a = 1; a <= 48; a++) {
            h[1] = card[a];
            for (int b = a + 1; b <= 49; b++) {
                h[2] = card[b];
                for (int c = b + 1; c <= 50; c++) {
                    h[3] = card[c];
                    for (int d = c + 1; d <= 51; d++) {
                        h[4] = card[d];
                        for (int e = d + 1; e <= 52; e++) {
                            h[5] = card[e];
                            benchmark::DoNotOptimize(h);
                            sum += determine_hand(h, have_wilds);
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2598960);
    state.counters["s_per_hand"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 2598960,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(every_hand)->ArgName("wilds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
