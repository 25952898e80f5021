// poker.exe: the game in a Win32 window. Opens the window, runs the game, and
// closes everything cleanly however the game ends.
#include "access/access.h"
#include "access/notice.h"
#include "app/window_flags.h"
#include "backends/win32/win32_speech.h"
#include "backends/win32/win32_window.h"
#include "game.h"
#include "platform/textfile.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

static const program_info info = {
    "poker",
    "poker [--saves [DIR]] [--speak] [--speak-rate N]",
    "Five-card draw poker against the computer, in a window (Alt+Enter: full screen;\n"
    "F2: say the whole table or screen again).\n"
    "  --speak             say every screen aloud through the Windows speech API\n"
    "  --speak-rate N      speak, at rate N from -100 (slowest) to 100; remembered\n",
};

// A program with a window has no console of its own: messages (--help, a bad
// flag) go to the console it was started from, if any, unless they are redirected.
static void attach_console()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
    bool have_out = out && out != INVALID_HANDLE_VALUE;
    bool have_err = err && err != INVALID_HANDLE_VALUE;
    if ((have_out && have_err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!have_out)
        std::freopen("CONOUT$", "w", stdout);
    if (!have_err)
        std::freopen("CONOUT$", "w", stderr);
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
    attach_console();
    std::vector<std::string> words = utf8_arguments();
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    window_flags flags;
    int status = take_window_flags(info, argc, argv.data(), flags);
    if (status >= 0)
        return status;
    win32_window window;
    std::string why;
    if (!window.open(why)) {
        std::fprintf(stderr, "poker: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    platform_start(&window);
    // Every screen in words, through the system's speech.
    std::unique_ptr<win32_speech> speech;
    if (flags.rate_given)
        window.speech_rate = flags.rate;
    if (flags.speak)
        speech = std::make_unique<win32_speech>(window.speech_rate);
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
