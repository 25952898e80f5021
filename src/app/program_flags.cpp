// The shared flags: where the saves go, the usage text and the version.
#include "app/program_flags.h"
#include "platform/textfile.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef POKER_VERSION
#define POKER_VERSION "0"
#endif

namespace {

const char shared_help[] =
#ifdef _WIN32
    "  --saves [DIR]  keep saved games in DIR (created if missing); without DIR in\n"
    "                 %APPDATA%\\Poker; without the flag in the current directory,\n"
    "                 as the old game did\n"
#else
    "  --saves [DIR]  keep saved games in DIR (created if missing); without DIR in\n"
    "                 $XDG_DATA_HOME/poker (~/.local/share/poker); without the flag\n"
    "                 in the current directory, as the old game did\n"
#endif
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

#ifndef _WIN32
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
#endif

// The longest name a save file gets in its folder with a temporary's suffix
// ("master.sve.abc123.tmp"), a slash before it and room to spare.
constexpr size_t save_name_room = 32;

bool saves_flag_seen = false;

#ifdef _WIN32
// Windows keeps a program's own files in the roaming application data folder.
std::string appdata_folder()
{
    const wchar_t* v = _wgetenv(L"APPDATA");
    if (!v || !v[0])
        return "";
    return text_utf8(v) + "\\Poker";
}

bool is_folder(const std::string& path)
{
    struct _stat64 st;
    return _wstat64(text_wide(path.c_str()).c_str(), &st) == 0 &&
        (st.st_mode & _S_IFMT) == _S_IFDIR;
}

// Creates each missing folder of dir; a drive ("C:") or a share's name is never made.
bool make_folders_windows(const std::string& path, std::string& why)
{
    // Mended: the C library's stat refuses a folder named with a separator
    // at its end, which made "--saves C:\Games\" a folder that was not one.
    std::string dir = path;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\') &&
           dir[dir.size() - 2] != ':')
        dir.pop_back();
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/' && dir[at] != '\\')
            continue;
        std::string part = dir.substr(0, at);
        if (part.back() == ':' || is_folder(part))
            continue;
        if (_wmkdir(text_wide(part.c_str()).c_str()) != 0 && errno != EEXIST && at == dir.size()) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!is_folder(dir)) {
        why = dir + ": not a folder";
        return false;
    }
    if (_waccess(text_wide(dir.c_str()).c_str(), 2) != 0) {
        why = dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
#else
bool is_folder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

}  // namespace

#ifdef _WIN32
std::string default_saves_folder() { return appdata_folder(); }

std::string config_folder() { return appdata_folder(); }
#else
std::string default_saves_folder() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }

std::string config_folder() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }
#endif

bool make_folders(const std::string& dir, std::string& why)
{
    if (dir.empty()) {
        why = "empty folder name";
        return false;
    }
#ifdef _WIN32
    return make_folders_windows(dir, why);
#else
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
    // A folder the game cannot write would lose every save without a word.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        why = dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
#endif
}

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
        std::printf("usage: %s\n\n%s%s", info.usage, info.help, shared_help);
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
#ifdef _WIN32
                std::fprintf(stderr,
                             "%s: no folder for saved games: set APPDATA, "
                             "or name one with --saves DIR\n",
                             info.name);
#else
                std::fprintf(stderr,
                             "%s: no folder for saved games: set HOME or XDG_DATA_HOME, "
                             "or name one with --saves DIR\n",
                             info.name);
#endif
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
    if (!make_folders(dir, why)) {
        std::fprintf(stderr, "%s: cannot use '%s' for saved games: %s\n", info.name, dir.c_str(),
                     why.c_str());
        return flag_result::exit_error;
    }
    text_set_folder(dir.c_str());
    saves_flag_seen = true;
    return flag_result::taken;
}

static bool current_folder_writable()
{
#ifdef _WIN32
    // Windows' C library knows no execute bit: writing is the test.
    return _waccess(L".", 2) == 0;
#else
    return access(".", W_OK | X_OK) == 0;
#endif
}

bool saves_folder_ready(const program_info& info)
{
    if (saves_flag_seen)
        return true;  // made and checked with the flag
    // Mended: a current directory the game cannot write is refused at start
    // rather than played in with every save then dropped.
    if (!current_folder_writable()) {
        std::fprintf(stderr,
                     "%s: cannot save games in the current directory: %s; "
                     "start it in another or name a folder with --saves DIR\n",
                     info.name, std::strerror(errno));
        return false;
    }
    return true;
}
