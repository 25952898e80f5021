// SDL's audio for the cues: opened only while the cues are on, each cue
// queued whole (SDL plays the queue on its own thread), mono 16-bit.
#include "backends/sdl/sdl_audio.h"
#include "app/window_keys.h"
#include "sound/sound.h"

namespace {

constexpr int cue_rate = 44100;
// More than this much sound still waiting (a burst of keys typed ahead):
// what waits is dropped, so the cue of the latest event is not heard late.
constexpr Uint32 most_waiting = cue_rate * 2;

class sdl_cue_output : public cue_output {
public:
    bool open(std::string& why) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want {}, have {};
        want.freq = cue_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void close() override
    {
        if (device == 0)
            return;
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }

    void play(cue c, int volume) override
    {
        if (device == 0)
            return;
        std::vector<int16_t> pcm = cue_pcm16(c, cue_rate, volume);
        if (SDL_GetQueuedAudioSize(device) > most_waiting * 2)
            SDL_ClearQueuedAudio(device);
        SDL_QueueAudio(device, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof pcm[0]));
    }

private:
    SDL_AudioDeviceID device = 0;
};

sdl_cue_output output;

}  // namespace

void sdl_sound_start() { sound_start_remembered(&output); }

void sdl_sound_stop() { sound_stop(); }
