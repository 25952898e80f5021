// The window's remembered size and full-screen state, the speech rate where
// one was set and the look where it is not sharp: one line in
// $XDG_CONFIG_HOME/poker/window, "WIDTH HEIGHT FULLSCREEN [RATE] [LOOK]".
#pragma once
#include <string>

// The window's size (outside full screen) and whether it was in full screen,
// kept between runs.
struct window_settings {
    int width = 0, height = 0;
    bool fullscreen = false;
    int speech_rate = 0;  // -100 (slowest) .. 100, 0 the service's own
    // The window's look by name (lower case and _); empty or "sharp": the default.
    std::string look {};
};
// False when there is no usable file: then the window takes its default size.
// Only a regular file is read, and the read never blocks.
bool load_window_settings(window_settings& s);
// Best effort: a settings file that cannot be written is not worth a message.
// Replaced whole through a fresh temporary, never written through a link.
void save_window_settings(const window_settings& s);
