// What the narrator costs: a table of ten cards with labels and a result line
// waited on once, and one pass of the flashing banner, with speech off and on.
#include "access/access.h"
#include "access/speech.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class null_backend : public backend {
public:
    void wait_for_key() override { push_key(13); }
    void idle() override {}
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }
};

class null_sink : public speech_sink {
public:
    void speak(const std::vector<utterance>& batch, bool) override { said += batch.size(); }
    size_t said = 0;
};

void start(null_backend& b, null_sink& s, bool on)
{
    platform_start(&b);
    access_start(on ? &s : nullptr);
}

void table(benchmark::State& state)
{
    null_backend b;
    null_sink s;
    start(b, s, state.range(0) != 0);
    for (auto _ : state) {
        cleardevice();
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        for (int i = 1; i <= 5; i++) {
            char name[24];
            std::snprintf(name, sizeof name, "%d of hearts", i);
            narrate_card(i * 100 - 60, 15, i * 100 + 25, 175, name);
            setcolor(RED);
            outtextxy(i * 100 - 55, 15, "K");
            outtextxy(i * 100 - 20, 150, "K");
            narrate_card(i * 100 - 60, 230, i * 100 + 25, 390, "face down");
        }
        outtextxy(50, 177, "You have a pair");
        getch();
    }
    platform_stop();
    benchmark::DoNotOptimize(s.said);
}
BENCHMARK(table)->ArgName("speech")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void banner_pass(benchmark::State& state)
{
    null_backend b;
    null_sink s;
    start(b, s, state.range(0) != 0);
    settextstyle(EUROPEAN_FONT, HORIZ_DIR, 3);
    int colour = 0;
    for (auto _ : state) {
        setcolor(colour = (colour + 1) % 16);
        outtextxy(230, 100, "YOU WIN!");
        benchmark::DoNotOptimize(kbhit());
    }
    platform_stop();
}
BENCHMARK(banner_pass)->ArgName("speech")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
