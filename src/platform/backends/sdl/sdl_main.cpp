// poker: the game in a window. Opens the window, runs the game, and closes
// everything cleanly however the game ends.
#include "platform/backends/sdl/sdl_window.h"

#include <cstdio>
#include <string>

int main()
{
    sdl_window window;
    std::string why;
    if (!window.open(why)) {
        // Mended: the old graphics library printed its own error and stopped.
        std::fprintf(stderr, "poker: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    platform_start(&window);
    int status = 0;
    try {
        poker_main();
    } catch (const program_end& end) {
        status = end.status;
    }
    platform_stop();
    window.close();
    return status;
}
