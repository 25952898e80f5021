// The sound keys and the cues' way to the output: a cue heard while the cues
// are on is played at once (the output queues it); nothing waits for a sound.
#include "sound/sound.h"
#include "access/cues.h"
#include "access/narrator.h"
#include "app/window_keys.h"

#include <cstdio>

namespace {

cue_output* output = nullptr;
sound_state state;
void (*keep)(const sound_state&) = nullptr;
bool opened = false;
bool told_no_device = false;

void heard(cue c)
{
    if (state.on && opened && output)
        output->play(c, state.volume);
}

// Turns the device on or off with the cues; false when there is none.
bool set_on(bool on)
{
    state.on = on;
    if (!output)
        return !on;
    if (on && !opened) {
        std::string why;
        opened = output->open(why);
        if (!opened) {
            state.on = false;
            // Through fputs: the page's first part would otherwise carry printf.
            if (!told_no_device)
                std::fputs(("poker: no sound for the cues: " + why + "\n").c_str(), stderr);
            told_no_device = true;
            return false;
        }
    } else if (!on && opened) {
        output->close();
        opened = false;
    }
    return true;
}

int clamped(int v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

bool command(window_command c)
{
    const char* how = nullptr;
    switch (c) {
    case window_command::sound_toggle:
        how = set_on(!state.on) ? (state.on ? "on" : "off") : "none";
        break;
    case window_command::sound_louder:
    case window_command::sound_quieter: {
        bool up = c == window_command::sound_louder;
        // To the next step of ten up or down (a volume kept between steps joins them).
        state.volume =
            clamped(up ? (state.volume / 10 + 1) * 10 : ((state.volume + 9) / 10 - 1) * 10);
        how = up ? "louder" : "quieter";
        // The new level heard at once, beside its number.
        heard(cue::hold);
        break;
    }
    default:
        return false;
    }
    narrator_announce(sound_words(how, state));
    if (keep)
        keep(state);
    return true;
}

}  // namespace

std::string sound_words(const char* how, const sound_state& now)
{
    std::string h = how;
    std::string volume = "volume " + std::to_string(now.volume);
    if (now.volume == 0)
        volume += ", silent";
    else if (now.volume == 100)
        volume += ", the loudest";
    if (h == "none")
        return "No sound device: sound cues stay off.";
    if (h == "off")
        return "Sound cues off.";
    if (h == "on")
        return "Sound cues on, " + volume + ".";
    std::string s = "Sound cues " + volume + ".";
    if (!now.on)
        s += " Sound cues are off; F12 turns them on.";
    return s;
}

void sound_start(cue_output* out, sound_state initial, void (*changed)(const sound_state&))
{
    output = out;
    keep = changed;
    opened = false;
    told_no_device = false;
    state.volume = clamped(initial.volume);
    state.on = false;
    if (initial.on)
        set_on(true);
    set_cue_hearer(heard);
    add_window_command_handler(command);
}

void sound_restore(sound_state s)
{
    state.volume = clamped(s.volume);
    set_on(s.on);
}

void sound_stop()
{
    set_cue_hearer(nullptr);
    if (opened && output)
        output->close();
    opened = false;
    output = nullptr;
}

sound_state sound_now() { return state; }
