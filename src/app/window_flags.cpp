// The window program's command line (window_flags.h).
#include "app/window_flags.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A whole number from -100 to 100, and nothing else.
static bool parse_rate(const char* text, int& rate)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -100 || v > 100)
        return false;
    rate = static_cast<int>(v);
    return true;
}

int take_window_flags(const program_info& info, int argc, char** argv, window_flags& flags)
{
    for (int i = 1; i < argc; i++) {
        flag_result r = take_shared_flag(info, argc, argv, i);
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
            if (i + 1 >= argc || !parse_rate(argv[i + 1], flags.rate))
                return usage_error(info, "--speak-rate needs a whole number from -100 to 100");
            flags.speak = flags.rate_given = true;
            i++;
        } else {
            return usage_error(info, std::string("unknown argument '") + argv[i] + "'");
        }
    }
    return saves_folder_ready(info) ? -1 : 2;
}
