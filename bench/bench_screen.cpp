// Drawing: one busy screen (clear, ten card-sized bars, twenty size-2 sans
// labels and a dozen lines of size-3 sans text), and one pass of each screen
// that draws until a key: the flashing result banner and the broke screen.
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <benchmark/benchmark.h>

namespace {

class null_backend : public backend {
public:
    void wait_for_key() override { push_key(13); }
    void idle() override {}
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }
};

void busy_screen(benchmark::State& state)
{
    null_backend b;
    platform_start(&b);
    for (auto _ : state) {
        cleardevice();
        for (int i = 0; i < 10; i++) {
            setfillstyle(i % 2 ? SOLID_FILL : SLASH_FILL, i % 2 ? WHITE : RED);
            bar(40 + (i % 5) * 100, i < 5 ? 15 : 230, 125 + (i % 5) * 100,
                (i < 5 ? 15 : 230) + 160);
        }
        setcolor(RED);
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        for (int i = 0; i < 20; i++)
            outtextxy(45 + (i % 5) * 100, 15 + (i / 5) * 100, i % 2 ? "10" : "K");
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        setcolor(BLUE);
        for (int i = 0; i < 12; i++)
            outtextxy(30, 30 * (i + 1) + 7, "than the dealer.  You are initially dealt five");
        benchmark::DoNotOptimize(framebuffer()[1000]);
    }
    platform_stop();
}
BENCHMARK(busy_screen)->Unit(benchmark::kMicrosecond);

// Types a key once the screen has polled `passes` times: one poll per pass.
class pass_counter : public backend {
public:
    explicit pass_counter(long n) : passes(n) {}
    void wait_for_key() override { push_key(13); }
    void idle() override
    {
        if (++polls == passes)
            push_key(13);
    }
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }

private:
    long passes, polls = 0;
};

constexpr long passes_per_run = 1000;

void run_passes(benchmark::State& state, void (*screen)())
{
    for (auto _ : state) {
        pass_counter b(passes_per_run);
        platform_start(&b);
        screen();
        platform_stop();
    }
    state.counters["s_per_pass"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * passes_per_run,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void banner_pass(benchmark::State& state)
{
    run_passes(state, [] { display_win(1); });
}
BENCHMARK(banner_pass)->Unit(benchmark::kMillisecond);

void broke_pass(benchmark::State& state) { run_passes(state, display_broke); }
BENCHMARK(broke_pass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
