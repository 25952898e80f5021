// The ways in every window starts alike once the game's platform is up:
// speech (asked for by the flags, remembered, or because a screen reader
// runs; F4 switches it, the service opened on first use), the speech keys,
// and the game's notices on stderr. A header of inline code, as the other
// parts the window backends share.
#pragma once
#include "access/access.h"
#include "access/notice.h"
#include "app/window_flags.h"
#include "app/window_keys.h"
#include "app/window_settings.h"
#include "backends/speech_keys.h"

#include <cstdio>

inline void start_window_ways_in(const window_flags& flags, speech_sink* (*open_service)(),
                                 bool screen_reader)
{
    window_settings saved;
    load_window_settings(saved);
    access_start(nullptr);
    narrator_switchable(open_service);
    narrator_set_level(narration_level_of(saved.verbosity), false);
    if (flags.speak || saved.speech || screen_reader)
        narrator_set_speaking(true, false);
    speech_keys_remember = remember_speech;
    add_window_command_handler(speech_command);
    add_notice_hearer([](const char* text) { std::fprintf(stderr, "poker: %s\n", text); });
}
