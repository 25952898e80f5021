// The window's remembered size and full-screen state, the speech rate where
// one was set and the look where it is not sharp, one line in
// $XDG_CONFIG_HOME/poker/window: "WIDTH HEIGHT FULLSCREEN [RATE] [LOOK]",
// read and written through the same safe reader and writer as the saves.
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
    int w = 0, h = 0, full = 0, rate = 0, at = 0, after_rate = 0;
    bool ok = std::sscanf(line, "%d %d %d%n", &w, &h, &full, &at) == 3;
    // The rate and the look are optional; a rate out of range is not used.
    if (!ok || std::sscanf(line + at, " %d%n", &rate, &after_rate) != 1 || rate < -100 ||
        rate > 100)
        rate = 0;
    char look[16] = "";
    if (ok && std::sscanf(line + at + after_rate, " %15[a-z_]", look) != 1)
        look[0] = '\0';
    // Smaller than the screen drops one-pixel lines: such a file is not used.
    if (!ok || w < SCREEN_WIDTH || h < SCREEN_HEIGHT || w > largest_side || h > largest_side ||
        (full != 0 && full != 1))
        return false;
    s.width = w;
    s.height = h;
    s.fullscreen = full == 1;
    s.speech_rate = rate;
    s.look = look;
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
    int n = std::snprintf(line, sizeof line, "%d %d %d", s.width, s.height, s.fullscreen ? 1 : 0);
    if (s.speech_rate != 0)
        n += std::snprintf(line + n, sizeof line - n, " %d", s.speech_rate);
    // Only a word the reader takes back, and only where it is not the default.
    bool word = !s.look.empty() && s.look.size() < 16 &&
        s.look.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
    if (word && s.look != "sharp")
        n += std::snprintf(line + n, sizeof line - n, " %s", s.look.c_str());
    std::snprintf(line + n, sizeof line - n, "\n");
    text_write(out, line);
    text_commit(out);
}
