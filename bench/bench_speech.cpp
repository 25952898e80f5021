// What the narrator costs: a round's table told and waited on once, and one
// pass of the flashing banner, with speech off and on.
#include "access/access.h"
#include "access/speech.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

namespace {

class null_backend : public backend {
public:
    // Answers a wait with a queued key at once, so the getch in the timed loop does not hang.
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

// With speech off the sink is null and the tell_ calls return early, which gives the baseline to
// set the other run against.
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
    told_card hand[5], backs[5];
    // Two kept and three drawn: the player's tell_draw then says the drawn cards and the whole new
    // hand as well, its longest path.
    bool kept[5] = {true, false, true, false, false};
    for (int i = 0; i < 5; i++)
        hand[i] = {3, i + 1};
    told_hand pair {"a pair", 10, decider_form::of_value};
    for (auto _ : state) {
        // Resets the narrator's model, so the holds and result of one iteration do not leak into
        // the next.
        tell_screen();
        tell_stakes("100", "10");
        tell_hand(hand_owner::player, hand);
        tell_hand(hand_owner::dealer, backs);
        tell_hold(1, true);
        tell_draw(hand_owner::player, kept, hand);
        tell_hand(hand_owner::dealer, hand);
        tell_draw(hand_owner::dealer, kept, hand);
        tell_result(pair, pair, 2, "100");
        // Reading a key is what hands the batch to the sink; without it the next tell_screen would
        // drop the batch unspoken.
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
    // Told once, outside the loop: the first poll speaks it, and later polls find an empty batch.
    tell_message("YOU WIN!", true);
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
