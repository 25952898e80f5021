// The calm rule, and the system's wish for reduced motion.
#include "shell/pacing.h"

#include <cstdlib>
#include <fstream>
#include <string>

bool may_present(long now_ms, long last_present_ms, bool calm, bool changing_alone)
{
    return !calm || !changing_alone || now_ms - last_present_ms >= calm_interval_ms;
}

namespace {

// GTK's own setting file: gtk-enable-animations=false (or 0) turns off
// motion on the desktop; GNOME writes it for its "reduce animation" switch.
bool gtk_animations_off()
{
    std::string dir;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        dir = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = std::string(h) + "/.config";
    else
        return false;
    std::ifstream in(dir + "/gtk-3.0/settings.ini");
    std::string line;
    while (std::getline(in, line)) {
        std::string key = "gtk-enable-animations";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value =
            line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        return value.compare(0, 5, "false") == 0 || value.compare(0, 1, "0") == 0;
    }
    return false;
}

}  // namespace

bool reduced_motion_asked()
{
    if (const char* v = std::getenv("POKER_REDUCED_MOTION"); v && *v)
        return std::string(v) != "0";
    return gtk_animations_off();
}
