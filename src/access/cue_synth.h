// The sound cues, each made here from tones and noise (no sound files): the
// same sound on every system, the page's included.
#pragma once
#include <cstdint>
#include <vector>

// Every event a cue stands for. Each is also said in words and shown.
enum class cue {
    deal,
    hold,
    release,
    draw,
    dealer_draw,
    win,
    lose,
    tie,
    broke,
    saved,
    save_failed,
    refused_key,
};
constexpr int cue_count = 12;

// "deal", "hold", ... "dealer_draw": one word, for logs and the page.
const char* cue_name(cue c);

// The cue at `rate` samples a second, mono, -1..1 at full volume; shorter
// than 300 ms.
std::vector<float> cue_samples(cue c, int rate);
// The gain a volume of 0..100 gives (0 silent, 100 full): loudness follows
// the square, so each step of ten sounds alike.
float cue_gain(int volume);
// The cue as 16-bit samples at a volume of 0..100.
std::vector<int16_t> cue_pcm16(cue c, int rate, int volume);
