// The window's remembered settings (window_settings.h), read and written
// through the same safe reader and writer as the saves.
#include "app/window_settings.h"
#include "app/program_flags.h"
#include "platform/graphics.h"
#include "platform/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Larger than any display; a bigger number is a damaged file.
constexpr int largest_side = 32768;
constexpr int line_size = 80;
constexpr int words_size = 400;

// A whole decimal number in [low, high]; anything else (a wrapped or
// damaged number) is refused, so the setting keeps its default.
bool number_in(const char* text, long low, long high, int* out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < low || v > high)
        return false;
    *out = static_cast<int>(v);
    return true;
}

const char* const verbosity_names[] = {"brief", "normal", "full"};

// One NAME=VALUE word of the second line; unknown names are skipped, so a
// newer version's file still opens.
void take_word(window_settings& s, const char* name, const char* value)
{
    int v = 0;
    auto flag = [&](bool& b) {
        if (number_in(value, 0, 1, &v))
            b = v == 1;
    };
    if (!std::strcmp(name, "maximised"))
        flag(s.maximised);
    else if (!std::strcmp(name, "contrast"))
        flag(s.high_contrast);
    else if (!std::strcmp(name, "calm"))
        flag(s.calm);
    else if (!std::strcmp(name, "speech"))
        flag(s.speech);
    else if (!std::strcmp(name, "sound"))
        flag(s.sound);
    else if (!std::strcmp(name, "trainer"))
        flag(s.trainer);
    else if (!std::strcmp(name, "switch"))
        flag(s.one_switch);
    else if (!std::strcmp(name, "volume") && number_in(value, 0, 100, &v))
        s.sound_volume = v;
    else if (!std::strcmp(name, "switch_ms") && number_in(value, 500, 10000, &v))
        s.one_switch_ms = v;
    else if (!std::strcmp(name, "verbosity")) {
        for (int i = 0; i < 3; i++)
            if (!std::strcmp(value, verbosity_names[i]))
                s.verbosity = static_cast<verbosity_level>(i);
    }
}

void take_words(window_settings& s, char* line)
{
    for (char* word = std::strtok(line, " "); word; word = std::strtok(nullptr, " ")) {
        char* eq = std::strchr(word, '=');
        if (!eq)
            continue;
        *eq = '\0';
        take_word(s, word, eq + 1);
    }
}

// The second line: only what differs from the defaults, so a player who
// changed nothing keeps the one line older versions wrote.
std::string words_of(const window_settings& s)
{
    const window_settings d;
    std::string w;
    auto add = [&w](const char* name, const std::string& value) {
        w += (w.empty() ? "" : " ") + std::string(name) + "=" + value;
    };
    if (s.maximised != d.maximised)
        add("maximised", "1");
    if (s.high_contrast != d.high_contrast)
        add("contrast", "1");
    if (s.calm != d.calm)
        add("calm", "1");
    if (s.speech != d.speech)
        add("speech", "1");
    int level = static_cast<int>(s.verbosity);
    if (s.verbosity != d.verbosity && level >= 0 && level < 3)
        add("verbosity", verbosity_names[level]);
    if (s.sound != d.sound)
        add("sound", "1");
    if (s.sound_volume != d.sound_volume && s.sound_volume >= 0 && s.sound_volume <= 100)
        add("volume", std::to_string(s.sound_volume));
    if (s.trainer != d.trainer)
        add("trainer", "1");
    if (s.one_switch != d.one_switch)
        add("switch", "1");
    if (s.one_switch_ms != d.one_switch_ms && s.one_switch_ms >= 500 && s.one_switch_ms <= 10000)
        add("switch_ms", std::to_string(s.one_switch_ms));
    return w;
}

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
    char words[words_size + 1] = "";
    text_read_field(in, line, line_size);
    text_skip_line(in, words_size);
    text_read_field(in, words, words_size);
    text_close(in);
    // Mended: each number is read whole and checked against its range, so a
    // wrapped one ("4294968196") is refused rather than taken as another.
    char first[4][24] = {};
    char look[16] = "";
    int fields = std::sscanf(line, "%23s %23s %23s %23s %15[a-z_]", first[0], first[1], first[2],
                             first[3], look);
    int w = 0, h = 0, full = 0, rate = 0;
    bool ok = fields >= 3 && number_in(first[0], SCREEN_WIDTH, largest_side, &w) &&
        number_in(first[1], SCREEN_HEIGHT, largest_side, &h) && number_in(first[2], 0, 1, &full);
    // Smaller than the screen drops one-pixel lines: such a file is not used.
    if (!ok)
        return false;
    // The rate and the look are optional; a rate out of range is not used,
    // and a look may stand where the rate would.
    if (fields >= 4 && !number_in(first[3], -100, 100, &rate)) {
        rate = 0;
        if (fields == 4 && std::sscanf(first[3], "%15[a-z_]", look) != 1)
            look[0] = '\0';
    }
    s.width = w;
    s.height = h;
    s.fullscreen = full == 1;
    s.speech_rate = rate;
    s.look = look;
    take_words(s, words);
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
    std::string words = words_of(s);
    if (!words.empty())
        text_write(out, (words + "\n").c_str());
    text_commit(out);
}
