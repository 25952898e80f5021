// The page's sound cues: the samples made here, by the same code as in the
// windows, handed to the page's Web Audio (web/sound.js), which plays them
// one after another; the on/off state and the volume kept in the browser's
// storage by the page.
#include "app/window_keys.h"
#include "sound/sound.h"

#include <emscripten.h>

#include <vector>

// clang-format off
EM_JS(int, web_sound_open, (), { return Module.page.sound_open() ? 1 : 0; });
EM_JS(void, web_sound_close, (), { Module.page.sound_close(); });
EM_JS(void, web_sound_play, (const char* name, const float* samples, int count, int rate), {
    Module.page.sound_play(UTF8ToString(name), HEAPF32.subarray(samples >> 2, (samples >> 2) + count),
                           rate);
});
EM_JS(void, web_sound_keep, (int on, int volume), { Module.page.sound_keep(on !== 0, volume); });
// clang-format on

namespace {

constexpr int cue_rate = 44100;

class web_cue_output : public cue_output {
public:
    bool open(std::string& why) override
    {
        if (web_sound_open())
            return true;
        why = "this browser has no Web Audio";
        return false;
    }
    void close() override { web_sound_close(); }
    void play(cue c, int volume) override
    {
        std::vector<float> s = cue_samples(c, cue_rate);
        float g = cue_gain(volume);
        for (float& v : s)
            v *= g;
        web_sound_play(cue_name(c), s.data(), static_cast<int>(s.size()), cue_rate);
    }
};

web_cue_output output;

void keep(const sound_state& s) { web_sound_keep(s.on ? 1 : 0, s.volume); }

}  // namespace

// Off until the page has read what it kept (after the title: the storage's
// first read is slow), then web_sound_restore.
void web_sound_start() { sound_start(&output, {}, keep); }

extern "C" EMSCRIPTEN_KEEPALIVE void web_sound_restore(int on, int volume)
{
    sound_restore({on != 0, volume});
}
