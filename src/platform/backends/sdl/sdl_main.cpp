// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "platform/backends/sdl/sdl_speech.h"
#include "platform/backends/sdl/sdl_window.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    bool speak = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--speak") == 0) {
            speak = true;
        } else {
            std::fprintf(stderr, "poker: unknown option '%s'\nusage: poker [--speak]\n", argv[i]);
            return 2;
        }
    }
    sdl_window window;
    std::string why;
    if (!window.open(why)) {
        // Mended: the old graphics library printed its own error and stopped.
        std::fprintf(stderr, "poker: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    platform_start(&window);
    // Every screen in words, through the desktop's speech service.
    std::unique_ptr<sdl_speech> speech;
    if (speak) {
        speech = std::make_unique<sdl_speech>();
        narrator_start(speech.get());
    }
    int status = 0;
    try {
        poker_main();
    } catch (const program_end& end) {
        status = end.status;
    }
    platform_stop();
    speech.reset();
    window.close();
    return status;
}
