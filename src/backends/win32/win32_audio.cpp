// waveOut for the cues: opened only while the cues are on; each cue is one
// block written whole, and the system plays the blocks in turn.
#include "backends/win32/win32_audio.h"
#include "app/window_keys.h"
#include "sound/sound.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <list>
#include <vector>

namespace {

constexpr int cue_rate = 44100;

class win32_cue_output : public cue_output {
public:
    bool open(std::string& why) override
    {
        WAVEFORMATEX f {};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = cue_rate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = cue_rate * 2;
        MMRESULT r = waveOutOpen(&device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
        if (r == MMSYSERR_NOERROR)
            return true;
        char line[64];
        std::snprintf(line, sizeof line, "no wave output (error %u)", static_cast<unsigned>(r));
        why = line;
        device = nullptr;
        return false;
    }

    void close() override
    {
        if (!device)
            return;
        waveOutReset(device);  // every block comes back done
        for (block& b : blocks)
            waveOutUnprepareHeader(device, &b.header, sizeof b.header);
        blocks.clear();
        waveOutClose(device);
        device = nullptr;
    }

    void play(cue c, int volume) override
    {
        if (!device)
            return;
        // The blocks played by now are let go.
        for (auto i = blocks.begin(); i != blocks.end();) {
            if (!(i->header.dwFlags & WHDR_DONE)) {
                ++i;
                continue;
            }
            waveOutUnprepareHeader(device, &i->header, sizeof i->header);
            i = blocks.erase(i);
        }
        blocks.emplace_back();
        block& b = blocks.back();
        b.pcm = cue_pcm16(c, cue_rate, volume);
        b.header.lpData = reinterpret_cast<LPSTR>(b.pcm.data());
        b.header.dwBufferLength = static_cast<DWORD>(b.pcm.size() * sizeof b.pcm[0]);
        if (waveOutPrepareHeader(device, &b.header, sizeof b.header) != MMSYSERR_NOERROR ||
            waveOutWrite(device, &b.header, sizeof b.header) != MMSYSERR_NOERROR)
            blocks.pop_back();
    }

private:
    // Each block's header and samples stay where they are until it is done.
    struct block {
        WAVEHDR header {};
        std::vector<int16_t> pcm;
    };
    HWAVEOUT device = nullptr;
    std::list<block> blocks;
};

win32_cue_output output;

}  // namespace

void win32_sound_start() { sound_start_remembered(&output); }

void win32_sound_stop() { sound_stop(); }
