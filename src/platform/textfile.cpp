// CR LF text files: written with "\r\n", read with carriage returns dropped.
// The system's own calls are in textfile_system.h's files, one per system.
#include "platform/textfile.h"
#include "platform/backend.h"
#include "platform/textfile_system.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string folder;
std::string failure;
bool backend_held = false;  // the backend's own hold was taken with the folder's

void files_in_place()
{
    if (backend* b = active_backend())
        backend_before_files(b);
}

// The game names its files bare, as the old program did in its own directory.
std::string in_folder(const char* name)
{
    if (folder.empty() || sys_is_own_place(name))
        return name;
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
        (static_cast<std::uint64_t>(now.tv_sec) << 30) ^ (sys_process_bits() << 48) ^
        (++counter * 0x9E3779B97F4A7C15ull);
    // splitmix64's finaliser spreads every input bit over the result.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A save holds the folder for a few writes; another copy waits this long for
// it, taking in the window's events meanwhile, and then gives up and says so.
constexpr auto lock_wait = std::chrono::seconds(5);
constexpr auto brief_lock_wait = std::chrono::milliseconds(500);
constexpr auto lock_try_pause = std::chrono::milliseconds(2);

}  // namespace

void text_note_failure(const char* why) { failure = why; }

const char* text_failure() { return failure.c_str(); }

void text_clear_failure() { failure.clear(); }

const char* text_words_for_errno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "the folder cannot be written";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "the disk is full";
    case EFBIG:
        return "the file is larger than this system lets the game write";
    case EISDIR:
        return "a folder stands where the save file goes";
    case ENOENT:
    case ENOTDIR:
        return "the folder is gone";
    case ENAMETOOLONG:
        return "the folder's name is too long";
    case EEXIST:
        return "the folder is full of names already taken";
    default:
        return "the file could not be written";
    }
}

void text_set_folder(const char* dir)
{
    folder = dir ? dir : "";
    sys_trim_folder(folder);
}

bool text_open_read(text_in& in, const char* name)
{
    files_in_place();
    in.file = sys_open_read(in_folder(name).c_str());
    return in.file != nullptr;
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
    int why = 0;
    if (std::fflush(out.file) != 0 || std::ferror(out.file)) {
        out.failed = true;
        why = errno;
    }
    // On the disk before it may take an old file's place.
    if (!sys_sync(out.file)) {
        out.failed = true;
        why = why ? why : errno;
    }
    if (std::fclose(out.file) != 0) {
        out.failed = true;
        why = why ? why : errno;
    }
    out.file = nullptr;
    if (out.failed)
        text_note_failure(text_words_for_errno(why));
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
    if (path.size() + 12 > sizeof out.target) {
        text_note_failure("the folder's name is too long");
        return false;
    }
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
        if (sys_open_new(out, out.temporary))
            return true;
        if (!sys_name_taken())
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
    bool ok = text_close(out) && sys_replace(out.temporary, out.target);
    if (!ok)
        sys_remove(out.temporary);
    out.temporary[0] = out.target[0] = '\0';
    return ok;
}

bool text_lock_folder(bool brief)
{
    // A brief hold is of the folder on a disk alone: a backend's files (the
    // page's) are read anew before each read anyway, and its hold may wait long.
    backend* b = active_backend();
    backend_held = b && !brief;
    if (backend_held && !backend_lock_files(b)) {
        backend_held = false;
        text_note_failure("another copy of the game held the saved games too long");
        return false;
    }
    // Mended: the wait for another copy is bounded (by the real clock) and
    // the window answers through it: a close ends the program at once.
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        sys_lock tried = sys_try_lock(folder);
        if (tried == sys_lock::held)
            return true;
        if (tried == sys_lock::failed)
            break;
        if (std::chrono::steady_clock::now() - start > (brief ? brief_lock_wait : lock_wait)) {
            text_note_failure("another copy of the game held the saved games too long");
            break;
        }
        if (b) {
            try {
                backend_idle(b);
            } catch (...) {
                if (backend_held)
                    backend_unlock_files(b);
                backend_held = false;
                throw;
            }
        }
        std::this_thread::sleep_for(lock_try_pause);
    }
    if (backend_held)
        backend_unlock_files(b);
    backend_held = false;
    return false;
}

void text_unlock_folder()
{
    sys_unlock();
    backend* b = active_backend();
    if (b && backend_held)
        backend_unlock_files(b);
    backend_held = false;
}
