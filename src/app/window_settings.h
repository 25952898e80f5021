// What the player chose around the picture, kept between runs in
// $XDG_CONFIG_HOME/poker/window (Windows: %APPDATA%\Poker\window): a first
// line "WIDTH HEIGHT FULLSCREEN [RATE] [LOOK]" as older versions wrote it,
// then, where any setting differs from its default, a second line of
// NAME=VALUE words (maximised=1 speech=1 verbosity=brief ...).
#pragma once
#include <string>

enum class verbosity_level { brief = 0, normal = 1, full = 2 };

struct window_settings {
    // The window's size outside full screen and maximising, and its state.
    int width = 0, height = 0;
    bool fullscreen = false;
    int speech_rate = 0;  // -100 (slowest) .. 100, 0 the service's own
    // The window's look by name (lower case and _); empty or "sharp": the default.
    std::string look {};

    bool maximised = false;
    // The palette mapped for contrast where it is shown; the framebuffer stays.
    bool high_contrast = false;
    // Colour cycling shown at most three times a second.
    bool calm = false;
    // Speech on without --speak; false also when never set.
    bool speech = false;
    verbosity_level verbosity = verbosity_level::normal;
    // Sound cues and their volume, 0..100.
    bool sound = false;
    int sound_volume = 60;
    // The trainer's band beside the picture.
    bool trainer = false;
    // One-switch play: the key bar's keys lit in turn, one press takes the lit one.
    bool one_switch = false;
    int one_switch_ms = 1500;  // 500 .. 10000: how long each key stays lit
};

// False when there is no usable file: then the window takes its default size
// and every other setting its default. Only a regular file is read, and the
// read never blocks. A number out of its range leaves that setting at its
// default.
bool load_window_settings(window_settings& s);
// Best effort: a settings file that cannot be written is not worth a message.
// Replaced whole through a fresh temporary, never written through a link.
void save_window_settings(const window_settings& s);
