// CR LF text files: written with "\r\n", read with carriage returns dropped.
#include "platform/textfile.h"
#include "platform/backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef _WIN32
// The file calls alone (MoveFileExW, the UTF-8 conversions), not the window system.
// windef.h first: the others need its types.
#include <windef.h>

#include <io.h>
#include <stringapiset.h>
#include <winbase.h>
#endif
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string folder;

void files_in_place()
{
    if (backend* b = active_backend())
        backend_before_files(b);
}

// The game names its files bare, as the old program did in its own directory.
std::string in_folder(const char* name)
{
    if (folder.empty() || name[0] == '/')
        return name;
#ifdef _WIN32
    // A drive ("C:\...") or a share ("\\server\...") is a place of its own.
    if (name[0] == '\\' || (name[0] && name[1] == ':'))
        return name;
#endif
    return folder + "/" + name;
}

// Letters for the temporaries' names: drawn from the clock and the process, never
// from the game's random stream, which must stay exactly as the rules make it.
std::uint64_t fresh_bits()
{
    static std::uint64_t counter = 0;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t z = static_cast<std::uint64_t>(now.tv_nsec) ^
        (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
        (static_cast<std::uint64_t>(getpid()) << 48) ^ (++counter * 0x9E3779B97F4A7C15ull);
    // splitmix64's finaliser spreads every input bit over the result.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

#ifdef _WIN32
// Windows: names are UTF-8 here and UTF-16 for the system; files open in
// binary mode, so a "\r\n" is written as it is and never doubled.
std::wstring wide(const char* utf8) { return text_wide(utf8); }

std::FILE* win_open_read(const char* path)
{
    int fd = _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return nullptr;
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "rb");
    if (!f)
        _close(fd);
    return f;
}

// Exclusive, as on POSIX: CREATE_NEW refuses any name already there.
bool win_open_new(text_out& out, const char* path)
{
    int fd = _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    out.file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !out.file) {
        int why = errno;
        _close(fd);
        _wremove(wide(path).c_str());
        errno = why;
    }
    out.failed = out.file == nullptr;
    return out.file != nullptr;
}

// Mended: a plain rename fails on Windows when the target exists, which would
// leave every save after the first unwritten; this replaces it in one step.
bool win_replace(const char* from, const char* to)
{
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#endif

#ifndef _WIN32
// The folder a name lives in, synced after a rename so the new entry survives a crash.
// (Windows syncs no folder; MOVEFILE_WRITE_THROUGH puts the entry on disk.)
void sync_folder_of(const char* name)
{
    char folder[text_path_size];
    const char* slash = std::strrchr(name, '/');
    if (!slash) {
        std::strcpy(folder, ".");
    } else {
        size_t n = slash == name ? 1 : static_cast<size_t>(slash - name);
        std::memcpy(folder, name, n);
        folder[n] = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is on disk already.
    fsync(fd);
    close(fd);
}
#endif

bool open_new_at(text_out& out, const char* path)
{
    out.file = nullptr;
#ifdef _WIN32
    return win_open_new(out, path);
#else
    // Mended: exclusive and never through a link, so nothing planted at the
    // name is written to; the mode is the old create-or-truncate one.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        out.file = fdopen(fd, "wb");
        if (!out.file) {
            int why = errno;
            close(fd);
            unlink(path);
            errno = why;
        }
    }
    out.failed = out.file == nullptr;
    return out.file != nullptr;
#endif
}

}  // namespace

#ifdef _WIN32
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
#endif

void text_set_folder(const char* dir)
{
    folder = dir ? dir : "";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
#ifdef _WIN32
    // Either separator, but a drive's root ("C:\") stays one.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
           folder[folder.size() - 2] != ':')
        folder.pop_back();
#endif
}

bool text_open_read(text_in& in, const char* name)
{
    files_in_place();
    in.file = nullptr;
#ifdef _WIN32
    in.file = win_open_read(in_folder(name).c_str());
    return in.file != nullptr;
#else
    // Mended: a FIFO or device must not hang the open, and a folder is no save,
    // so the open never blocks and only a regular file counts as opened.
    int fd = open(in_folder(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    in.file = fdopen(fd, "rb");
    if (!in.file) {
        close(fd);
        return false;
    }
    return true;
#endif
}

int text_getc(text_in& in)
{
    if (!in.file)
        return -1;
    int c;
    do
        c = std::fgetc(in.file);
    while (c == '\r');
    return c == EOF ? -1 : c;
}

int text_peek(text_in& in)
{
    int c = text_getc(in);
    if (c != -1)
        std::ungetc(c, in.file);
    return c;
}

int text_read_field(text_in& in, char* buf, int max_chars)
{
    int n = 0;
    while (n < max_chars) {
        int c = text_peek(in);
        if (c == -1 || c == '\n')
            break;
        buf[n++] = static_cast<char>(text_getc(in));
    }
    buf[n] = '\0';
    return n;
}

void text_skip_line(text_in& in, int max_chars)
{
    for (int i = 0; i < max_chars; i++) {
        int c = text_getc(in);
        if (c == -1 || c == '\n')
            break;
    }
}

void text_close(text_in& in)
{
    if (in.file)
        std::fclose(in.file);
    in.file = nullptr;
}

void text_write(text_out& out, const char* s)
{
    if (!out.file)
        return;
    for (; *s; s++) {
        if (*s == '\n' && out.crlf && std::fputc('\r', out.file) == EOF)
            out.failed = true;
        if (std::fputc(*s, out.file) == EOF)
            out.failed = true;
    }
}

bool text_close(text_out& out)
{
    if (!out.file)
        return false;
    if (std::fflush(out.file) != 0 || std::ferror(out.file))
        out.failed = true;
        // On the disk before it may take an old file's place.
#ifdef _WIN32
    if (_commit(_fileno(out.file)) != 0)
#else
    if (fsync(fileno(out.file)) != 0)
#endif
        out.failed = true;
    if (std::fclose(out.file) != 0)
        out.failed = true;
    out.file = nullptr;
    if (backend* b = active_backend())
        b->on_files_written();
    return !out.failed;
}

bool text_open_replace(text_out& out, const char* name)
{
    files_in_place();
    out.file = nullptr;
    out.failed = true;
    out.temporary[0] = out.target[0] = '\0';
    std::string path = in_folder(name);
    // The name, a dot, six letters and ".tmp".
    if (path.size() + 12 > sizeof out.target)
        return false;
    std::memcpy(out.target, path.c_str(), path.size() + 1);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // A name already taken (by a planted link, or anything else) is passed over.
    for (int attempt = 0; attempt < 100; attempt++) {
        std::uint64_t bits = fresh_bits();
        char suffix[7];
        for (int i = 0; i < 6; i++, bits /= 36)
            suffix[i] = letters[bits % 36];
        suffix[6] = '\0';
        std::string temporary = path + "." + suffix + ".tmp";
        std::memcpy(out.temporary, temporary.c_str(), temporary.size() + 1);
        if (open_new_at(out, out.temporary))
            return true;
        if (errno != EEXIST)
            break;
    }
    out.temporary[0] = out.target[0] = '\0';
    return false;
}

bool text_commit(text_out& out)
{
    if (!out.temporary[0]) {
        text_close(out);
        return false;
    }
#ifdef _WIN32
    bool ok = text_close(out) && win_replace(out.temporary, out.target);
    if (!ok)
        _wremove(wide(out.temporary).c_str());
#else
    bool ok = text_close(out) && std::rename(out.temporary, out.target) == 0;
    if (ok)
        sync_folder_of(out.target);
    else
        std::remove(out.temporary);
#endif
    out.temporary[0] = out.target[0] = '\0';
    return ok;
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

namespace {

int lock_fd = -1;  // the folder, open while this copy of the game holds it

// Held only for a few writes by a copy that never waits on a player meanwhile;
// a lock held far longer than that belongs to something stuck, and the save
// fails rather than hang the game.
constexpr int lock_tries = 5000;
constexpr long lock_try_pause_ns = 2000000;

// A temporary of text_open_replace beside a save file: "NAME.sve.", six of
// its letters, ".tmp".
bool is_stale_temporary_name(const char* name)
{
    size_t n = std::strlen(name);
    if (n < 16 || std::strcmp(name + n - 4, ".tmp") != 0 || name[n - 11] != '.' ||
        std::strncmp(name + n - 15, ".sve", 4) != 0)
        return false;
    for (size_t i = n - 10; i < n - 4; i++) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Every copy of the game writes its saves only while it holds the folder, so
// a temporary found then was left by a save that was cut off. Only regular
// files go: a link or anything else at such a name was never ours.
void remove_stale_temporaries(int dir_fd)
{
    int list_fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list_fd < 0)
        return;
    DIR* d = fdopendir(list_fd);
    if (!d) {
        close(list_fd);
        return;
    }
    while (dirent* e = readdir(d)) {
        if (!is_stale_temporary_name(e->d_name))
            continue;
        struct stat st;
        if (fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dir_fd, e->d_name, 0);
    }
    closedir(d);
}

// Mended: two copies of the game on one folder decide their saves one at a
// time (an advisory lock on the folder itself, so no lock file is left in it).
bool lock_folder_on_disk()
{
    if (lock_fd >= 0)
        return true;
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    for (int attempt = 0; attempt < lock_tries; attempt++) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock_fd = fd;
            // Mended: temporaries of cut-off saves no longer pile up.
            remove_stale_temporaries(fd);
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        timespec pause {0, lock_try_pause_ns};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return false;
}

void unlock_folder_on_disk()
{
    if (lock_fd < 0)
        return;
    flock(lock_fd, LOCK_UN);
    close(lock_fd);
    lock_fd = -1;
}

}  // namespace

#elif defined(_WIN32)

namespace {

// Windows has no flock on a folder: the lock is a file in it that this copy
// opens for no one else, and that the system deletes when it is closed (or
// when the program ends however it ends), so none is left behind.
const char lock_name[] = "poker.lock";
HANDLE lock_handle = INVALID_HANDLE_VALUE;
constexpr int lock_tries = 5000;
constexpr DWORD lock_try_pause_ms = 2;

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

// Temporaries of cut-off saves go, once the folder is held; only plain files.
void remove_stale_temporaries_windows()
{
    WIN32_FIND_DATAW found;
    HANDLE list = FindFirstFileW(wide(in_folder("*.tmp").c_str()).c_str(), &found);
    if (list == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = text_utf8(found.cFileName);
        if (is_stale_temporary_name(name) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            DeleteFileW(wide(in_folder(name.c_str()).c_str()).c_str());
    } while (FindNextFileW(list, &found));
    FindClose(list);
}

// Mended: two copies of the game on one folder decide their saves one at a time.
bool lock_folder_on_disk()
{
    if (lock_handle != INVALID_HANDLE_VALUE)
        return true;
    std::wstring path = wide(in_folder(lock_name).c_str());
    for (int attempt = 0; attempt < lock_tries; attempt++) {
        HANDLE h =
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            lock_handle = h;
            remove_stale_temporaries_windows();
            return true;
        }
        // Held by another copy, or being deleted as that copy lets go.
        DWORD why = GetLastError();
        if (why != ERROR_SHARING_VIOLATION && why != ERROR_ACCESS_DENIED)
            break;
        Sleep(lock_try_pause_ms);
    }
    return false;
}

void unlock_folder_on_disk()
{
    if (lock_handle == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(lock_handle);
    lock_handle = INVALID_HANDLE_VALUE;
}

}  // namespace

#else

// The browser's files are held by its backend.
static bool lock_folder_on_disk() { return true; }
static void unlock_folder_on_disk() {}

#endif

bool text_lock_folder()
{
    backend* b = active_backend();
    if (b && !backend_lock_files(b))
        return false;
    if (lock_folder_on_disk())
        return true;
    if (b)
        backend_unlock_files(b);
    return false;
}

void text_unlock_folder()
{
    unlock_folder_on_disk();
    if (backend* b = active_backend())
        backend_unlock_files(b);
}
