// The window program's own command line, the same for every window backend:
// the shared flags, then --speak, --speak-rate N and --verbose.
#pragma once
#include "app/program_flags.h"

#include <string>

struct window_flags {
    bool speak = false;
    bool rate_given = false;
    int rate = 0;          // -100 (slowest) .. 100, with rate_given
    bool verbose = false;  // the details of a missing speech service too
};

// Reads every argument and checks the saves folder. Returns -1 when the
// window is to open, else the exit status (0 after --help or --version, 2
// after a message on stderr).
// The window's own keys, a line each, as --help lists them.
std::string window_keys_help();
int take_window_flags(const program_info& info, int argc, char** argv, window_flags& flags);
