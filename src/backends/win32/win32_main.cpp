// poker.exe: the game in a Win32 window. Opens the window, runs the game, and
// closes everything cleanly however the game ends.
#include "access/access.h"
#include "app/window_flags.h"
#include "backends/win32/win32_audio.h"
#include "backends/win32/win32_speech.h"
#include "backends/win32/win32_window.h"
#include "backends/window_start.h"
#include "game.h"
#include "platform/textfile.h"
#include "sound/sound.h"
#include "trainer/trainer.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

static const program_info info = {
    "poker",
    "poker [--saves [DIR]] [--speak] [--speak-rate N] [--verbose]",
    "Five-card draw poker against the computer, in a window (README.txt tells more).\n"
    "  --speak             say every screen aloud through the Windows speech API\n"
    "  --speak-rate N      speak, at rate N from -100 (slowest) to 100; remembered\n"
    "  --verbose           say why when there is no voice\n",
};

// The voice, found the first time speech is switched on.
static std::unique_ptr<win32_speech> speech_service;
static int service_rate = 0;
static bool service_verbose = false;

static speech_sink* open_speech_service()
{
    if (!speech_service)
        speech_service = std::make_unique<win32_speech>(service_rate, service_verbose);
    return speech_service.get();
}

// A program with a window has no console of its own: messages (--help, a bad
// flag) go to the console it was started from, if any, unless they are
// redirected. False when stderr goes nowhere anyone reads.
static bool attach_console()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool have_out = out && out != INVALID_HANDLE_VALUE;
    bool have_err = stderr_is_read();
    if ((have_out && have_err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return have_err;
    if (!have_out)
        std::freopen("CONOUT$", "w", stdout);
    if (!have_err)
        std::freopen("CONOUT$", "w", stderr);
    return true;
}

// The arguments as UTF-8, whatever the system's code page.
static std::vector<std::string> utf8_arguments()
{
    std::vector<std::string> out;
    int n = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 0; wide && i < n; i++)
        out.push_back(text_utf8(wide[i]));
    LocalFree(wide);
    return out;
}

int main(int, char**)
{
    bool stderr_seen = attach_console();
    std::vector<std::string> words = utf8_arguments();
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    // A flag or a saves folder that will not do is said in a message box too.
    if (!stderr_seen)
        catch_stderr();
    window_flags flags;
    int status = take_window_flags(info, argc, argv.data(), flags);
    if (status > 0)
        show_startup_error(caught_stderr());
    if (status >= 0)
        return status;
    win32_window window;
    std::string why;
    if (!window.open(why)) {
        std::string text = "poker: cannot open a window: " + why + "\n";
        std::fputs(text.c_str(), stderr);
        show_startup_error(text);
        return 1;
    }
    platform_start(&window);
    // Every screen in words, through the system's speech: asked for,
    // remembered, or because a screen reader runs; F4 switches it.
    if (flags.rate_given)
        window.speech_rate = flags.rate;
    service_rate = window.speech_rate;
    service_verbose = flags.verbose;
    start_window_ways_in(flags, open_speech_service, screen_reader_running());
    win32_sound_start();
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
    win32_sound_stop();
    speech_service.reset();
    window.close();
    sound_keep_at_exit();
    return status;
}
