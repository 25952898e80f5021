// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "access/access.h"
#include "app/program_flags.h"
#include "backends/sdl/sdl_speech.h"
#include "backends/sdl/sdl_window.h"
#include "game.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

static const program_info info = {
    "poker",
    "poker [--saves [DIR]] [--speak]",
    "Five-card draw poker against the computer, in a window (Alt+Enter: full screen).\n"
    "  --speak             say every screen aloud through speech-dispatcher\n",
};

int main(int argc, char** argv)
{
    bool speak = false;
    for (int i = 1; i < argc; i++) {
        flag_result r = take_shared_flag(info, argc, argv, i);
        if (r == flag_result::exit_ok)
            return 0;
        if (r == flag_result::exit_error)
            return 2;
        if (r == flag_result::not_mine && std::strcmp(argv[i], "--speak") == 0)
            speak = true;
        else if (r == flag_result::not_mine)
            return usage_error(info, std::string("unknown argument '") + argv[i] + "'");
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
    if (speak)
        speech = std::make_unique<sdl_speech>();
    access_start(speech.get());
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
