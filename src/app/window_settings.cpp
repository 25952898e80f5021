// The window's remembered size and full-screen state, and the speech rate
// where one was set, one line in $XDG_CONFIG_HOME/poker/window:
// "WIDTH HEIGHT FULLSCREEN [RATE]", read and written through the same safe
// reader and writer as the saves.
#include "app/window_settings.h"
#include "app/program_flags.h"
#include "platform/graphics.h"
#include "platform/textfile.h"

#include <cstdio>
#include <string>

namespace {

// Larger than any display; a bigger number is a damaged file.
constexpr int largest_side = 32768;
constexpr int line_size = 80;

std::string settings_path()
{
    std::string dir = config_folder();
    return dir.empty() ? dir : dir + "/window";
}

}  // namespace

bool load_window_settings(window_settings& s)
{
    std::string path = settings_path();
    if (path.empty())
        return false;
    // Mended: a FIFO or a folder at the settings file no longer hangs the window.
    text_in in;
    if (!text_open_read(in, path.c_str()))
        return false;
    char line[line_size + 1];
    text_read_field(in, line, line_size);
    text_close(in);
    int w = 0, h = 0, full = 0, rate = 0;
    int fields = std::sscanf(line, "%d %d %d %d", &w, &h, &full, &rate);
    bool ok = fields >= 3;
    // The rate is optional; one out of range is not used.
    if (fields < 4 || rate < -100 || rate > 100)
        rate = 0;
    // Smaller than the screen drops one-pixel lines: such a file is not used.
    if (!ok || w < SCREEN_WIDTH || h < SCREEN_HEIGHT || w > largest_side || h > largest_side ||
        (full != 0 && full != 1))
        return false;
    s.width = w;
    s.height = h;
    s.fullscreen = full == 1;
    s.speech_rate = rate;
    return true;
}

void save_window_settings(const window_settings& s)
{
    std::string path = settings_path();
    std::string why;
    if (path.empty() || !make_folders(config_folder(), why))
        return;  // nowhere to keep it: the next start simply uses the default size
    // Mended: a fresh temporary, created exclusively: a link or FIFO planted
    // beside the settings file is neither written through nor waited on.
    text_out out;
    if (!text_open_replace(out, path.c_str()))
        return;
    out.crlf = false;
    char line[line_size];
    if (s.speech_rate == 0)
        std::snprintf(line, sizeof line, "%d %d %d\n", s.width, s.height, s.fullscreen ? 1 : 0);
    else
        std::snprintf(line, sizeof line, "%d %d %d %d\n", s.width, s.height, s.fullscreen ? 1 : 0,
                      s.speech_rate);
    text_write(out, line);
    text_commit(out);
}
