// What each look of the window costs to draw, away from any X server: the
// flashing banner's passes turned into a memory surface of the window's
// size, as the window does once a display frame.
#include "backends/sdl/sdl_window.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <benchmark/benchmark.h>

namespace {

// Brings the surface up to date after every pass, as a present would, and
// types a key after `passes` of them.
class surface_backend : public backend {
public:
    surface_backend(sdl_picture& p, long n) : picture(p), passes(n) {}
    void wait_for_key() override { push_key(13); }
    void idle() override
    {
        bool all = false;
        SDL_Rect parts[8];
        picture.update(&all, parts, 8);
        if (++polls == passes)
            push_key(13);
    }
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }

private:
    sdl_picture& picture;
    long passes, polls = 0;
};

constexpr long passes_per_run = 200;

// Arguments: the look, the surface's width and height.
void frames(benchmark::State& state, void (*screen)())
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(1)),
                                                    static_cast<int>(state.range(2)), 32,
                                                    SDL_PIXELFORMAT_RGB888);
    sdl_picture picture;
    picture.set_mode(static_cast<display_mode>(state.range(0)));
    picture.reset(s);
    for (auto _ : state) {
        surface_backend b(picture, passes_per_run);
        platform_start(&b);
        screen();
        platform_stop();
    }
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * passes_per_run,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SDL_FreeSurface(s);
}
void banner_frames(benchmark::State& state)
{
    frames(state, [] { display_win(1); });
}
void broke_frames(benchmark::State& state) { frames(state, display_broke); }

// sharp 0, smooth 1, scan lines 2; at twice the size, and full screen on 1920 x 1080.
void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{0, 1, 2}, {1280}, {960}});
    b->ArgsProduct({{0, 1, 2}, {1920}, {1080}});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(banner_frames)->Apply(sizes);
BENCHMARK(broke_frames)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
