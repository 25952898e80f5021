// The cues' state kept in the window's settings file, for the windows (the
// page keeps its own in the browser's storage).
#include "app/window_settings.h"
#include "sound/sound.h"

namespace {

// Read again before writing: the file holds the window's other settings too.
void keep_in_settings(const sound_state& s)
{
    window_settings w;
    load_window_settings(w);
    w.sound = s.on;
    w.sound_volume = s.volume;
    save_window_settings(w);
}

sound_state at_start;

}  // namespace

void sound_start_remembered(cue_output* out)
{
    window_settings w;
    load_window_settings(w);
    at_start = {w.sound, w.sound_volume};
    sound_start(out, at_start, keep_in_settings);
}

void sound_keep_at_exit()
{
    sound_state now = sound_now();
    if (now.on != at_start.on || now.volume != at_start.volume)
        keep_in_settings(now);
}
