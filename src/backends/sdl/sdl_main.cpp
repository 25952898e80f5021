// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "access/access.h"
#include "access/notice.h"
#include "app/window_flags.h"
#include "backends/sdl/sdl_speech.h"
#include "backends/sdl/sdl_window.h"
#include "game.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

static const program_info info = {
    "poker",
    "poker [--saves [DIR]] [--speak] [--speak-rate N]",
    "Five-card draw poker against the computer, in a window (Alt+Enter: full screen;\n"
    "F2: say the whole table or screen again; F3: the look, sharp, smooth or scan lines).\n"
    "  --speak             say every screen aloud through speech-dispatcher\n"
    "  --speak-rate N      speak, at rate N from -100 (slowest) to 100; remembered\n",
};

int main(int argc, char** argv)
{
    // Mended: a speech service that dies under the game made its next write
    // end the program; a write to a closed socket now just fails.
    std::signal(SIGPIPE, SIG_IGN);
    window_flags flags;
    int status = take_window_flags(info, argc, argv, flags);
    if (status >= 0)
        return status;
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
    if (flags.rate_given)
        window.speech_rate = flags.rate;
    if (flags.speak)
        speech = std::make_unique<sdl_speech>(window.speech_rate);
    access_start(speech.get());
    add_notice_hearer([](const char* text) { std::fprintf(stderr, "poker: %s\n", text); });
    status = 0;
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
