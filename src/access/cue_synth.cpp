// The cues' sounds: a few tones a cue (sine, square, triangle, noise), each
// with a quick attack and a fall, laid side by side or one after another.
#include "access/cue_synth.h"

#include <cmath>

namespace {

enum class wave { sine, square, triangle, noise };

// One tone of a cue: from start_ms for length_ms, its pitch gliding from
// from_hz to to_hz (noise: the rate its steps are held at).
struct tone {
    int start_ms, length_ms;
    float from_hz, to_hz;
    wave shape;
    float gain;
};

struct cue_shape {
    const char* name;
    int length_ms;
    tone tones[4];
    int count;
};

// Pitches and shapes apart, so no two cues sound alike: clicks for a hold
// and a release (high, then low and falling), a card's swish for the deals,
// chords rising for a win and falling for a loss, a buzz for a failure.
// clang-format off
const cue_shape shapes[cue_count] = {
    {"deal", 150, {{0, 30, 4000, 4000, wave::noise, 0.5f},
                   {55, 30, 4000, 4000, wave::noise, 0.5f},
                   {110, 30, 4000, 4000, wave::noise, 0.5f}}, 3},
    {"hold", 50, {{0, 50, 1568, 1568, wave::square, 0.35f}}, 1},
    {"release", 70, {{0, 70, 740, 494, wave::triangle, 0.8f}}, 1},
    {"draw", 140, {{0, 40, 6000, 6000, wave::noise, 0.45f},
                   {40, 100, 440, 880, wave::triangle, 0.8f}}, 2},
    {"dealer_draw", 170, {{0, 40, 2500, 2500, wave::noise, 0.45f},
                          {40, 130, 660, 330, wave::triangle, 0.8f}}, 2},
    {"win", 260, {{0, 80, 523, 523, wave::sine, 0.45f},
                  {60, 80, 659, 659, wave::sine, 0.45f},
                  {120, 80, 784, 784, wave::sine, 0.45f},
                  {180, 80, 1047, 1047, wave::sine, 0.45f}}, 4},
    {"lose", 250, {{0, 90, 392, 392, wave::triangle, 0.7f},
                   {80, 90, 311, 311, wave::triangle, 0.7f},
                   {160, 90, 262, 262, wave::triangle, 0.7f}}, 3},
    {"tie", 200, {{0, 80, 587, 587, wave::sine, 0.8f},
                  {120, 80, 587, 587, wave::sine, 0.8f}}, 2},
    {"broke", 280, {{0, 280, 131, 82, wave::square, 0.35f},
                    {0, 280, 196, 123, wave::sine, 0.4f}}, 2},
    {"saved", 180, {{0, 90, 880, 880, wave::sine, 0.6f},
                    {90, 90, 1319, 1319, wave::sine, 0.6f}}, 2},
    {"save_failed", 220, {{0, 220, 196, 196, wave::square, 0.25f},
                          {0, 220, 208, 208, wave::square, 0.25f}}, 2},
    {"refused_key", 70, {{0, 70, 150, 150, wave::square, 0.4f}}, 1},
};
// clang-format on

constexpr float two_pi = 6.28318530717958647692f;

// The noise's own generator, so a cue never draws from the game's.
struct noise_source {
    uint32_t state = 12345;
    float next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 9) & 0x7fff) / 16383.5f - 1.0f;
    }
};

// sin(2 pi p) for p in [0, 1), by a polynomial good to a millionth: the same
// cue on every system, and the page carries no sine of the C library.
float sine_turn(float p)
{
    // Folded onto [-1/4, 1/4] turns, where the odd series converges fast.
    float x = p < 0.25f ? p : p < 0.75f ? 0.5f - p : p - 1.0f;
    float a = two_pi * x, a2 = a * a;
    return a * (1.0f - a2 / 6.0f * (1.0f - a2 / 20.0f * (1.0f - a2 / 42.0f * (1.0f - a2 / 72.0f))));
}

float shape_at(wave w, float phase, float held)
{
    float p = phase - std::floor(phase);
    switch (w) {
    case wave::sine:
        return sine_turn(p);
    case wave::square:
        return p < 0.5f ? 1.0f : -1.0f;
    case wave::triangle:
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case wave::noise:
    default:
        return held;
    }
}

// A quick rise (3 ms) and a fall to nothing at the end, steeper at first:
// no click at either end.
float envelope(int i, int n, int rate)
{
    int attack = rate * 3 / 1000;
    if (i < attack)
        return static_cast<float>(i) / static_cast<float>(attack);
    float left = static_cast<float>(n - i) / static_cast<float>(n - attack);
    return left * left;
}

void add_tone(const tone& t, int rate, std::vector<float>& out)
{
    int first = t.start_ms * rate / 1000;
    int n = t.length_ms * rate / 1000;
    noise_source noise;
    float phase = 0.0f, held = 0.0f;
    float last_step = -1.0f;
    for (int i = 0; i < n && first + i < static_cast<int>(out.size()); i++) {
        float along = static_cast<float>(i) / static_cast<float>(n);
        float hz = t.from_hz + (t.to_hz - t.from_hz) * along;
        if (t.shape == wave::noise && std::floor(phase) != last_step) {
            last_step = std::floor(phase);
            held = noise.next();
        }
        float v = shape_at(t.shape, phase, held);
        out[static_cast<size_t>(first + i)] += t.gain * envelope(i, n, rate) * v;
        phase += hz / static_cast<float>(rate);
    }
}

}  // namespace

const char* cue_name(cue c)
{
    int i = static_cast<int>(c);
    return i >= 0 && i < cue_count ? shapes[i].name : "";
}

std::vector<float> cue_samples(cue c, int rate)
{
    int i = static_cast<int>(c);
    if (i < 0 || i >= cue_count || rate <= 0)
        return {};
    const cue_shape& s = shapes[i];
    std::vector<float> out(static_cast<size_t>(s.length_ms * rate / 1000), 0.0f);
    for (int t = 0; t < s.count; t++)
        add_tone(s.tones[t], rate, out);
    for (float& v : out)
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
    return out;
}

float cue_gain(int volume)
{
    float v = static_cast<float>(volume < 0 ? 0 : volume > 100 ? 100 : volume) / 100.0f;
    return v * v;
}

std::vector<int16_t> cue_pcm16(cue c, int rate, int volume)
{
    std::vector<float> f = cue_samples(c, rate);
    float g = cue_gain(volume) * 32767.0f;
    std::vector<int16_t> out(f.size());
    for (size_t i = 0; i < f.size(); i++)
        out[i] = static_cast<int16_t>(std::lround(f[i] * g));
    return out;
}
