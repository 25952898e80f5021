// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "access/access.h"
#include "app/window_flags.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_speech.h"
#include "backends/sdl/sdl_window.h"
#include "backends/window_start.h"
#include "game.h"
#include "sound/sound.h"
#include "trainer/trainer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

static const program_info info = {
    "poker",
    "poker [--saves [DIR]] [--speak] [--speak-rate N] [--verbose]",
    "Five-card draw poker against the computer, in a window.\n"
    "  --speak             say every screen aloud through speech-dispatcher\n"
    "  --speak-rate N      speak, at rate N from -100 (slowest) to 100; remembered\n"
    "  --verbose           say why when no speech service answers\n",
};

// The speech service, started the first time speech is switched on.
static std::unique_ptr<sdl_speech> speech_service;
static int service_rate = 0;
static bool service_verbose = false;

static speech_sink* open_speech_service()
{
    if (!speech_service)
        speech_service = std::make_unique<sdl_speech>(service_rate, service_verbose);
    return speech_service.get();
}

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
    // Every screen in words, through the desktop's speech service: asked
    // for, remembered, or because a screen reader runs; F4 switches it.
    if (flags.rate_given)
        window.speech_rate = flags.rate;
    service_rate = window.speech_rate;
    service_verbose = flags.verbose;
    start_window_ways_in(flags, open_speech_service, screen_reader_running());
    sdl_sound_start();
    // F10 and Shift+F10: the trainer beside the table.
    trainer_start();
    add_window_command_handler(trainer_window_command);
    status = 0;
    try {
        poker_main();
    } catch (const program_end& end) {
        status = end.status;
    }
    platform_stop();
    sdl_sound_stop();
    // The window goes first: the last words may take a moment to hand over.
    window.close();
    speech_service.reset();
    sound_keep_at_exit();
    return status;
}
