// The shared flags: where the saves go, the usage text and the version.
#include "app/program_flags.h"
#include "app/program_flags_system.h"
#include "platform/textfile.h"

#include <cstdio>
#include <cstring>

#ifndef POKER_VERSION
#define POKER_VERSION "0"
#endif

namespace {

// The longest name a save file gets in its folder with a temporary's suffix
// ("master.sve.abc123.tmp"), a slash before it and room to spare.
constexpr size_t save_name_room = 32;

bool saves_flag_seen = false;

}  // namespace

int usage_error(const program_info& info, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\nusage: %s\nTry '%s --help' for more.\n", info.name, why.c_str(),
                 info.usage, info.name);
    return 2;
}

flag_result take_shared_flag(const program_info& info, int argc, char** argv, int& i)
{
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
        std::printf("usage: %s\n\n%s%s"
                    "  --help         show this help and exit\n"
                    "  --version      show the version and exit\n",
                    info.usage, info.help, saves_flag_help);
        if (info.keys)
            std::printf("\n%s", info.keys);
        return flag_result::exit_ok;
    }
    if (a == "--version") {
        std::printf("%s %s\n", info.name, POKER_VERSION);
        return flag_result::exit_ok;
    }
    std::string dir;
    if (a.rfind("--saves=", 0) == 0) {
        dir = a.substr(8);
        if (dir.empty()) {
            usage_error(info, "--saves= needs a folder");
            return flag_result::exit_error;
        }
    } else if (a == "--saves") {
        if (i + 1 < argc && argv[i + 1][0] != '-') {
            dir = argv[++i];
        } else {
            dir = default_saves_folder();
            if (dir.empty()) {
                std::fprintf(stderr,
                             "%s: no folder for saved games: %s, or name one with --saves DIR\n",
                             info.name, no_saves_folder_hint);
                return flag_result::exit_error;
            }
        }
    } else {
        return flag_result::not_mine;
    }
    std::string why;
    // Mended: a folder whose name leaves no room for the files' names is
    // refused at start; every save in it used to be dropped without a word.
    if (dir.size() + save_name_room > static_cast<size_t>(text_path_size)) {
        std::fprintf(stderr,
                     "%s: cannot use the folder for saved games: its name is too long "
                     "(%zu characters, at most %zu)\n",
                     info.name, dir.size(), static_cast<size_t>(text_path_size) - save_name_room);
        return flag_result::exit_error;
    }
    if (!folder_name_acceptable(dir, why) || !make_folders(dir, why) ||
        !folder_writable(dir, why)) {
        std::fprintf(stderr, "%s: cannot use '%s' for saved games: %s\n", info.name, dir.c_str(),
                     why.c_str());
        return flag_result::exit_error;
    }
    text_set_folder(dir.c_str());
    saves_flag_seen = true;
    return flag_result::taken;
}

bool saves_folder_ready(const program_info& info)
{
    if (saves_flag_seen)
        return true;  // made and checked with the flag
    // Mended: a current directory the game cannot write is refused at start
    // rather than played in with every save then dropped.
    std::string why;
    if (!folder_writable("", why)) {
        std::fprintf(stderr,
                     "%s: cannot save games in the current directory: %s; "
                     "start it in another or name a folder with --saves DIR\n",
                     info.name, why.c_str());
        return false;
    }
    return true;
}
