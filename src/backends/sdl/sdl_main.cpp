// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "access/access.h"
#include "app/program_flags.h"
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

// A whole number from -100 to 100, and nothing else.
static bool parse_rate(const char* text, int& rate)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -100 || v > 100)
        return false;
    rate = static_cast<int>(v);
    return true;
}

int main(int argc, char** argv)
{
    // Mended: a speech service that dies under the game made its next write
    // end the program; a write to a closed socket now just fails.
    std::signal(SIGPIPE, SIG_IGN);
    bool speak = false;
    bool rate_given = false;
    int rate = 0;
    for (int i = 1; i < argc; i++) {
        flag_result r = take_shared_flag(info, argc, argv, i);
        if (r == flag_result::exit_ok)
            return 0;
        if (r == flag_result::exit_error)
            return 2;
        if (r == flag_result::not_mine && std::strcmp(argv[i], "--speak") == 0) {
            speak = true;
        } else if (r == flag_result::not_mine && std::strcmp(argv[i], "--speak-rate") == 0) {
            if (i + 1 >= argc || !parse_rate(argv[i + 1], rate))
                return usage_error(info, "--speak-rate needs a whole number from -100 to 100");
            speak = rate_given = true;
            i++;
        } else if (r == flag_result::not_mine)
            return usage_error(info, std::string("unknown argument '") + argv[i] + "'");
    }
    if (!saves_folder_ready(info))
        return 2;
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
    if (rate_given)
        window.speech_rate = rate;
    if (speak)
        speech = std::make_unique<sdl_speech>(window.speech_rate);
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
