// The window's speech on Windows: batches from the narrator go to the
// system's voice (ISpVoice), which screen-reader users have set up. Without
// one the game says so once and plays on.
#include "backends/win32/win32_speech.h"
#include "backends/speech_keys.h"
#include "platform/textfile.h"

#include <windows.h>

#include <sapi.h>

#include <cstdio>
#include <string>

namespace {

void say_speech_is_off(const char* why)
{
    std::fprintf(stderr, "poker: no speech: %s; playing on without it\n", why);
}

}  // namespace

win32_speech::win32_speech(int speech_rate, bool verbose_why)
        : rate(speech_rate), verbose(verbose_why), worker([this] { run(); })
{}

win32_speech::~win32_speech()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void win32_speech::speak(const std::vector<utterance>& batch, bool interrupt)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        if (dead)
            return;
        queue.emplace_back(batch, interrupt);
    }
    wake.notify_one();
}

void win32_speech::run()
{
    bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ISpVoice* voice = nullptr;
    if (!com ||
        FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&voice))) ||
        !voice) {
        std::fprintf(stderr,
                     "poker: No speech service: install a Windows voice (Settings, Time "
                     "and language, Speech), or play on without speech\n");
        if (verbose)
            std::fprintf(stderr, "poker: the Windows speech API has no voice\n");
        std::lock_guard<std::mutex> hold(lock);
        dead = true;
        queue.clear();
        if (com)
            CoUninitialize();
        return;
    }

    // The voice's rates run from -10 to 10, a tenth of the game's scale.
    if (rate != 0)
        voice->SetRate(rate / 10);

    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        wake.wait(hold, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            break;  // stopping, and all handed over
        // A new screen makes whatever came before it stale.
        bool interrupt = false;
        for (size_t i = queue.size(); i-- > 0;) {
            if (queue[i].second) {
                queue.erase(queue.begin(), queue.begin() + static_cast<long>(i));
                interrupt = true;
                break;
            }
        }
        std::vector<std::pair<std::vector<utterance>, bool>> work(queue.begin(), queue.end());
        queue.clear();
        hold.unlock();
        // Asynchronous, in order; the texts are plain words, never markup.
        HRESULT result = S_OK;
        // No text with the purge flag: what is being said stops, the rest is dropped.
        if (interrupt)
            result = voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
        for (const auto& batch : work)
            for (const utterance& u : batch.first)
                if (SUCCEEDED(result))
                    result = voice->Speak(text_wide(u.text.c_str()).c_str(),
                                          SPF_ASYNC | SPF_IS_NOT_XML, nullptr);
        hold.lock();
        if (FAILED(result)) {
            hold.unlock();
            char why[64];
            std::snprintf(why, sizeof why, "the voice refused to speak (error 0x%08lx)",
                          static_cast<unsigned long>(result));
            say_speech_is_off(why);
            hold.lock();
            dead = true;
            queue.clear();
            break;
        }
    }
    hold.unlock();
    voice->Release();
    CoUninitialize();
}

bool screen_reader_running()
{
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}
