// The shared flags' folders on POSIX: the XDG base folders, mkdir, access.
#include "app/program_flags.h"
#include "app/program_flags_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// An XDG base folder: the variable if it holds an absolute path (the
// XDG base directory rules ignore a relative one), else home + fallback.
std::string xdg_folder(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    if (v && v[0] == '/')
        return std::string(v) + "/poker";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + fallback + "/poker";
    return "";
}

bool is_folder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const char saves_flag_help[] =
    "  --saves [DIR]  keep saved games in DIR (created if missing); without DIR in\n"
    "                 $XDG_DATA_HOME/poker (~/.local/share/poker); without the flag\n"
    "                 in the current directory, as the old game did\n";

const char no_saves_folder_hint[] = "set HOME or XDG_DATA_HOME";

std::string default_saves_folder() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }

std::string config_folder() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }

bool folder_name_acceptable(const std::string&, std::string&) { return true; }

bool make_folders(const std::string& dir, std::string& why)
{
    if (dir.empty()) {
        why = "empty folder name";
        return false;
    }
    // Each prefix ending before a '/', then the whole path.
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/')
            continue;
        std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!is_folder(dir)) {
        why = dir + ": not a folder";
        return false;
    }
    return true;
}

bool folder_writable(const std::string& dir, std::string& why)
{
    // A folder the game cannot write would lose every save without a word.
    if (access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0) {
        why = dir.empty() ? std::strerror(errno) : dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
