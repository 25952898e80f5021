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

}  // namespace

void sound_start_remembered(cue_output* out)
{
    window_settings w;
    load_window_settings(w);
    sound_start(out, {w.sound, w.sound_volume}, keep_in_settings);
}
