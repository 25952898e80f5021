// One busy screen: clear, ten card-sized bars, twenty size-2 sans labels and a
// dozen lines of size-3 sans text.
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"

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
            bar(40 + (i % 5) * 100, i < 5 ? 15 : 230, 125 + (i % 5) * 100, (i < 5 ? 15 : 230) + 160);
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

}  // namespace

BENCHMARK_MAIN();
