// The text files' system calls on Windows: every open shares reading,
// writing and deleting (another copy of the game may be reading the folder),
// names are UTF-8 here and UTF-16 for the system, and the folder lock is a
// file that never follows a link.
// windef.h first: the others need its types.
#include <windef.h>

#include <fcntl.h>
#include <io.h>
#include <stringapiset.h>
#include <winbase.h>

#include "platform/textfile_system.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

bool name_taken = false;

std::wstring wide(const char* utf8) { return text_wide(utf8); }

// Mended: a copy that only read the folder (the Load Game chooser) opened
// its files without sharing deletion, so another copy's replace of them was
// refused and its save lost: every open shares all three.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A replace refused for a moment (a reader opening the file as it goes, a
// virus scanner) is tried again for this long.
constexpr int replace_tries = 200;
constexpr DWORD replace_pause_ms = 5;

const char* words_for_error(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "the folder cannot be written";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program kept the save file open";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return "the folder is gone";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the folder's name is too long";
    default:
        return "the file could not be written";
    }
}

// A handle as a C stream; the handle is closed when the open fails.
std::FILE* stream_of(HANDLE h, int flags, const char* mode)
{
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, mode);
    if (!f)
        _close(fd);
    return f;
}

// Neither a folder nor a link (a reparse point) of any kind.
bool is_plain(DWORD attributes)
{
    return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool handle_is_plain_file(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
        is_plain(info.dwFileAttributes);
}

// The system's full name of what a handle holds ("\\?\C:\..."); empty when unknown.
std::wstring final_name(HANDLE h)
{
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetFinalPathNameByHandleW(h, buf, sizeof buf / sizeof buf[0], 0);
    return n > 0 && n < sizeof buf / sizeof buf[0] ? std::wstring(buf, n) : std::wstring();
}

// Whether the handle holds the entry name of the folder itself, not what a
// link of that name leads to (Wine opens through a Unix link whatever the flags).
bool is_own_entry(HANDLE h, const std::string& folder, const std::string& name)
{
    HANDLE dir =
        CreateFileW(wide(folder.empty() ? "." : folder.c_str()).c_str(), FILE_READ_ATTRIBUTES,
                    share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE)
        return false;
    std::wstring expected = final_name(dir);
    CloseHandle(dir);
    std::wstring got = final_name(h);
    if (expected.empty() || got.empty())
        return false;
    if (expected.back() != L'\\')
        expected += L'\\';
    expected += wide(name.c_str());
    return CompareStringOrdinal(expected.c_str(), -1, got.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Deletes the file the handle holds (the name it was opened by), never
// anything a link there points to.
bool delete_by_handle(HANDLE h, bool yes)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = yes ? TRUE : FALSE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
        0;
}

}  // namespace

std::wstring text_wide(const char* utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
    w.resize(std::wcslen(w.c_str()));
    return w;
}

std::string text_utf8(const wchar_t* wide)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 1, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, &s[0], n, nullptr, nullptr);
    s.resize(std::strlen(s.c_str()));
    return s;
}

bool sys_is_own_place(const char* name)
{
    // A drive ("C:\...") or a share ("\\server\...") is a place of its own.
    return name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
}

void sys_trim_folder(std::string& folder)
{
    // Either separator, but a drive's root ("C:\") stays one.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
           folder[folder.size() - 2] != ':')
        folder.pop_back();
}

std::uint64_t sys_process_bits() { return GetCurrentProcessId(); }

std::FILE* sys_open_read(const char* path)
{
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    // Files only: never a device or a pipe.
    if (!handle_is_plain_file(h)) {
        CloseHandle(h);
        return nullptr;
    }
    return stream_of(h, _O_RDONLY, "rb");
}

// Exclusive, as on POSIX: CREATE_NEW refuses any name already there, a link included.
bool sys_open_new(text_out& out, const char* path)
{
    std::wstring w = wide(path);
    HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, share_all, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD why = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    name_taken = why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS;
    out.file = nullptr;
    if (h != INVALID_HANDLE_VALUE) {
        out.file = stream_of(h, _O_WRONLY, "wb");
        if (!out.file)
            DeleteFileW(w.c_str());
    }
    if (!out.file && !name_taken)
        text_note_failure(words_for_error(why));
    out.failed = out.file == nullptr;
    return out.file != nullptr;
}

bool sys_name_taken() { return name_taken; }

bool sys_sync(std::FILE* file) { return _commit(_fileno(file)) == 0; }

// Mended: a plain rename fails on Windows when the target exists, which would
// leave every save after the first unwritten; this replaces it in one step,
// and tries again while a reader's open refuses it for a moment.
bool sys_replace(const char* from, const char* to)
{
    std::wstring f = wide(from), t = wide(to);
    DWORD why = 0;
    for (int attempt = 0; attempt < replace_tries; attempt++) {
        if (MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        why = GetLastError();
        if (why != ERROR_ACCESS_DENIED && why != ERROR_SHARING_VIOLATION &&
            why != ERROR_LOCK_VIOLATION)
            break;
        // A folder in the target's place refuses for good.
        DWORD there = GetFileAttributesW(t.c_str());
        if (there != INVALID_FILE_ATTRIBUTES && !is_plain(there))
            break;
        Sleep(replace_pause_ms);
    }
    text_note_failure(words_for_error(why));
    return false;
}

void sys_remove(const char* path) { DeleteFileW(wide(path).c_str()); }

namespace {

// Windows has no flock on a folder: the lock is a file in it that this copy
// opens for no one else, and that the system deletes when it is closed (or
// when the program ends however it ends), so none is left behind.
const char lock_name[] = "poker.lock";
HANDLE lock_handle = INVALID_HANDLE_VALUE;

std::string in_held(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

// A temporary of text_open_replace beside a save file: "NAME.sve.", six of
// its letters, ".tmp" (as on POSIX).
bool is_stale_temporary_name(const std::string& name)
{
    size_t n = name.size();
    if (n < 16 || name.compare(n - 4, 4, ".tmp") != 0 || name[n - 11] != '.' ||
        name.compare(n - 15, 4, ".sve") != 0)
        return false;
    for (size_t i = n - 10; i < n - 4; i++) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Temporaries of cut-off saves go, once the folder is held: each opened
// itself (never what a link points to), checked a plain file of one name,
// and deleted through that handle.
void remove_stale_temporaries(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE list = FindFirstFileW(wide(in_held(folder, "*.tmp").c_str()).c_str(), &found);
    if (list == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = text_utf8(found.cFileName);
        if (!is_stale_temporary_name(name) || !is_plain(found.dwFileAttributes))
            continue;
        HANDLE h =
            CreateFileW(wide(in_held(folder, name).c_str()).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                        share_all, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(h, &info) && is_plain(info.dwFileAttributes) &&
            info.nNumberOfLinks == 1 && is_own_entry(h, folder, name))
            delete_by_handle(h, true);
        CloseHandle(h);
    } while (FindNextFileW(list, &found));
    FindClose(list);
}

}  // namespace

// Mended: two copies of the game on one folder decide their saves one at a
// time. The lock never follows a link (one planted there had every save
// delete what it pointed to) and refuses a folder or a link in its place.
sys_lock sys_try_lock(const std::string& folder)
{
    if (lock_handle != INVALID_HANDLE_VALUE)
        return sys_lock::held;
    std::wstring path = wide(in_held(folder, lock_name).c_str());
    DWORD there = GetFileAttributesW(path.c_str());
    if (there != INVALID_FILE_ATTRIBUTES && !is_plain(there)) {
        text_note_failure("something other than a lock file stands at poker.lock in the saves "
                          "folder; remove it");
        return sys_lock::failed;
    }
    // Opened for no one else, and marked for deletion only once it is known
    // to be the folder's own plain file: the mark then works as
    // FILE_FLAG_DELETE_ON_CLOSE would (others are refused meanwhile, and the
    // system deletes it however the program ends).
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Held by another copy, or being deleted as that copy lets go.
        DWORD why = GetLastError();
        if (why == ERROR_SHARING_VIOLATION || why == ERROR_ACCESS_DENIED)
            return sys_lock::busy;
        text_note_failure(words_for_error(why));
        return sys_lock::failed;
    }
    if (!handle_is_plain_file(h) || !is_own_entry(h, folder, lock_name)) {
        // A link, or planted between the look and the open: left as it is.
        CloseHandle(h);
        text_note_failure("something other than a lock file stands at poker.lock in the saves "
                          "folder; remove it");
        return sys_lock::failed;
    }
    if (!delete_by_handle(h, true)) {
        DWORD why = GetLastError();
        CloseHandle(h);
        text_note_failure(words_for_error(why));
        return sys_lock::failed;
    }
    lock_handle = h;
    remove_stale_temporaries(folder);
    return sys_lock::held;
}

void sys_unlock()
{
    if (lock_handle == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(lock_handle);
    lock_handle = INVALID_HANDLE_VALUE;
}
