// What each look of the window costs to draw, away from any window: the
// flashing banner's and the broke screen's passes drawn into a 32-bit buffer
// of the window's size, as the window does once a display frame. At the end,
// smooth's and scan lines' time for each size against sharp's: a whole pass
// (the game's drawing and the look's), and the look's drawing alone.
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/look.h"
#include "shell/placement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Brings the buffer up to date after every pass, as a present would, and
// types a key after `passes` of them.
class buffer_backend : public backend {
public:
    buffer_backend(picture_drawing& d, long n) : drawing(d), passes(n) {}
    void wait_for_key() override { push_key(13); }
    void idle() override
    {
        bool all = false;
        shell_rect parts[8];
        int top = 0, bottom = -1;
        take_touched_rows(&top, &bottom);
        auto start = std::chrono::steady_clock::now();
        drawing.update(framebuffer(), top, bottom, &all, parts, 8);
        updating += std::chrono::steady_clock::now() - start;
        if (++polls == passes)
            push_key(13);
    }
    long millis() override { return 0; }
    std::chrono::duration<double> updating {0};
    long seconds_of_day() override { return 0; }

private:
    picture_drawing& drawing;
    long passes, polls = 0;
};

constexpr long passes_per_run = 200;

// Seconds a pass, and of the look's drawing in a pass, by screen, look and size.
std::map<std::tuple<int, int, int, int>, double> measured, drawn;

// Arguments: the look, the buffer's width and height.
void frames(benchmark::State& state, int which, void (*screen)())
{
    int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    pixel_target t;
    t.pixels = pixels.data();
    t.width = w, t.height = h, t.pitch = w;
    look l = static_cast<look>(state.range(0));
    picture_drawing drawing;
    drawing.reset(t, lay_out_window(w, h, l, false, press_types_nothing).picture, l, false);
    auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> updating {0};
    for (auto _ : state) {
        buffer_backend b(drawing, passes_per_run);
        platform_start(&b);
        screen();
        platform_stop();
        updating += b.updating;
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    double runs = static_cast<double>(state.iterations()) * passes_per_run;
    state.counters["s_per_frame"] =
        benchmark::Counter(runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    measured[{which, static_cast<int>(state.range(0)), w, h}] = took.count() / runs;
    drawn[{which, static_cast<int>(state.range(0)), w, h}] = updating.count() / runs;
}
void banner_frames(benchmark::State& state)
{
    frames(state, 0, [] { display_win(1); });
}
void broke_frames(benchmark::State& state) { frames(state, 1, display_broke); }

// sharp 0, smooth 1, scan lines 2; at 1.4 times (896 x 672), twice the size,
// and full screen on 1920 x 1080.
void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{0, 1, 2}, {896}, {672}});
    b->ArgsProduct({{0, 1, 2}, {1280}, {960}});
    b->ArgsProduct({{0, 1, 2}, {1920}, {1080}});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(banner_frames)->Apply(sizes);
BENCHMARK(broke_frames)->Apply(sizes);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, seconds] : measured) {
        auto [which, l, w, h] = key;
        auto sharp = measured.find({which, 0, w, h});
        if (l == 0 || sharp == measured.end() || sharp->second <= 0)
            continue;
        double drawing = drawn[key], sharp_drawing = drawn[{which, 0, w, h}];
        std::printf("%s %dx%d: %s takes %.2f times sharp's time (its drawing alone %.2f times)\n",
                    which ? "broke" : "banner", w, h, look_name(static_cast<look>(l)),
                    seconds / sharp->second, sharp_drawing > 0 ? drawing / sharp_drawing : 0);
    }
    return 0;
}
