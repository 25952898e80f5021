// The window program's command line (window_flags.h).
#include "app/window_flags.h"
#include "app/window_keys.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A whole number from -100 to 100, and nothing else.
static bool parse_rate(const char* text, int& rate)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // For empty text strtol returns 0 with end at the terminator, so without the first test ""
    // would pass as rate 0. A character left over, as in "5x", fails the second. rate is written
    // only on success.
    if (!*text || *end || v < -100 || v > 100)
        return false;
    rate = static_cast<int>(v);
    return true;
}

std::string window_keys_help()
{
    std::string help = "Keys of the window, which the game never sees:\n";
    int n = 0;
    const window_key_help* rows = window_key_helps(&n);
    for (int i = 0; i < n; i++) {
        std::string keys = rows[i].keys;
        // Pads the keys to 18 columns so the descriptions line up; longer keys keep their length,
        // since a plain resize to 18 would cut them.
        keys.resize(keys.size() < 18 ? 18 : keys.size(), ' ');
        help += "  " + keys + " " + rows[i].what + "\n";
    }
    return help;
}

int take_window_flags(const program_info& info, int argc, char** argv, window_flags& flags)
{
    // --help lists the window's own keys after the flags, from the one table.
    std::string keys = window_keys_help();
    // Holds a bare pointer into keys, which must therefore outlive every use of with_keys.
    const program_info with_keys = {info.name, info.usage, info.help, keys.c_str()};
    for (int i = 1; i < argc; i++) {
        // i goes by reference: for "--saves DIR" it comes back on DIR, and the loop's own step
        // moves past it.
        flag_result r = take_shared_flag(with_keys, argc, argv, i);
        if (r == flag_result::exit_ok)
            return 0;
        if (r == flag_result::exit_error)
            return 2;
        if (r == flag_result::taken)
            continue;
        if (std::strcmp(argv[i], "--speak") == 0) {
            flags.speak = true;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            flags.verbose = true;
        } else if (std::strcmp(argv[i], "--speak-rate") == 0) {
            // The next word is read as the value even when it starts with '-', so "--speak-rate
            // -20" works.
            if (i + 1 >= argc || !parse_rate(argv[i + 1], flags.rate))
                return usage_error(with_keys, "--speak-rate needs a whole number from -100 to 100");
            flags.speak = flags.rate_given = true;
            i++;
        } else {
            return usage_error(with_keys, std::string("unknown argument '") + argv[i] + "'");
        }
    }
    // Checked only after the loop, because a --saves anywhere on the line settles which folder is
    // meant.
    return saves_folder_ready(with_keys) ? -1 : 2;
}
