// The shared flags' folders on Windows: %APPDATA%, names the system would
// change, and a write check that asks the system itself.
#include <windef.h>

#include <io.h>
#include <winbase.h>

#include "app/program_flags.h"
#include "app/program_flags_system.h"
#include "platform/textfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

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

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

const char saves_flag_help[] =
    "  --saves [DIR]  keep saved games in DIR (created if missing); without DIR in\n"
    "                 %APPDATA%\\Poker; without the flag in the current directory,\n"
    "                 as the old game did\n";

const char no_saves_folder_hint[] = "set APPDATA";

std::string default_saves_folder() { return appdata_folder(); }

std::string config_folder() { return appdata_folder(); }

// Mended: Windows drops dots and spaces at the end of a name, so "--saves
// 'x. '" was a folder no save ever reached; the device and literal forms
// ("\\?\", "\\.\") skip the system's own checks. Both are refused.
bool folder_name_acceptable(const std::string& dir, std::string& why)
{
    if (dir.size() >= 4 && is_separator(dir[0]) && is_separator(dir[1]) &&
        (dir[2] == '?' || dir[2] == '.') && is_separator(dir[3])) {
        why = "names starting \\\\?\\ or \\\\.\\ are not taken; name the folder plainly";
        return false;
    }
    size_t start = 0;
    for (size_t at = 0; at <= dir.size(); at++) {
        if (at < dir.size() && !is_separator(dir[at]))
            continue;
        std::string part = dir.substr(start, at - start);
        start = at + 1;
        if (part.empty() || part == "." || part == "..")
            continue;
        if (part.back() == '.' || part.back() == ' ') {
            why = "'" + part + "' ends with a dot or a space, which Windows drops";
            return false;
        }
    }
    return true;
}

// Creates each missing folder of dir; a drive ("C:") or a share's name is never made.
bool make_folders(const std::string& path, std::string& why)
{
    if (path.empty()) {
        why = "empty folder name";
        return false;
    }
    // Mended: the C library's stat refuses a folder named with a separator
    // at its end, which made "--saves C:\Games\" a folder that was not one.
    std::string dir = path;
    while (dir.size() > 1 && is_separator(dir.back()) && dir[dir.size() - 2] != ':')
        dir.pop_back();
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && !is_separator(dir[at]))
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
    return true;
}

// Mended: the read-only attribute says nothing of a folder the user may not
// write (Program Files, a zip's inside): a file is made there and removed.
bool folder_writable(const std::string& dir, std::string& why)
{
    std::string probe = (dir.empty() ? std::string(".") : dir) + "\\poker-write-check-" +
        std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE h =
        CreateFileW(text_wide(probe.c_str()).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        const char* words = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT
            ? "Permission denied"
            : error == ERROR_DISK_FULL ? "No space left on device"
                                       : "cannot make a file there";
        why = dir.empty() ? words : dir + ": " + words;
        return false;
    }
    CloseHandle(h);
    return true;
}
