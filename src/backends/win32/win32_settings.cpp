// The window's remembered size and full-screen state, and the speech rate
// where one was set, one line in %APPDATA%\Poker\window:
// "WIDTH HEIGHT FULLSCREEN [RATE]" (as on Linux).
#include "app/program_flags.h"
#include "backends/win32/win32_window.h"
#include "platform/graphics.h"
#include "platform/textfile.h"

#include <cstdio>
#include <string>

namespace {

// Larger than any display; a bigger number is a damaged file.
constexpr int largest_side = 32768;

std::string settings_path()
{
    std::string dir = config_folder();
    return dir.empty() ? dir : dir + "\\window";
}

}  // namespace

bool load_window_settings(window_settings& s)
{
    std::string path = settings_path();
    if (path.empty())
        return false;
    std::FILE* f = _wfopen(text_wide(path.c_str()).c_str(), L"rb");
    if (!f)
        return false;
    int w = 0, h = 0, full = 0, rate = 0;
    bool ok = std::fscanf(f, "%d %d %d", &w, &h, &full) == 3;
    // The rate is optional; one out of range is not used.
    if (ok && (std::fscanf(f, "%d", &rate) != 1 || rate < -100 || rate > 100))
        rate = 0;
    std::fclose(f);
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
    // Written whole and put in place in one step, so a crash mid-write leaves the old file.
    std::string tmp = path + ".tmp";
    std::FILE* f = _wfopen(text_wide(tmp.c_str()).c_str(), L"wb");
    if (!f)
        return;
    bool ok = s.speech_rate == 0
        ? std::fprintf(f, "%d %d %d\n", s.width, s.height, s.fullscreen ? 1 : 0) > 0
        : std::fprintf(f, "%d %d %d %d\n", s.width, s.height, s.fullscreen ? 1 : 0, s.speech_rate) >
            0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok ||
        !MoveFileExW(text_wide(tmp.c_str()).c_str(), text_wide(path.c_str()).c_str(),
                     MOVEFILE_REPLACE_EXISTING))
        _wremove(text_wide(tmp.c_str()).c_str());
}
