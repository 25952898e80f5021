// The text files' system calls on POSIX (Linux, and the page's own small
// file system in the browser build).
#include "platform/textfile_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool name_taken = false;

// The folder a name lives in, synced after a rename so the new entry survives a crash.
void sync_folder_of(const char* name)
{
    char dir[text_path_size];
    const char* slash = std::strrchr(name, '/');
    if (!slash) {
        std::strcpy(dir, ".");
    } else {
        size_t n = slash == name ? 1 : static_cast<size_t>(slash - name);
        std::memcpy(dir, name, n);
        dir[n] = '\0';
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is on disk already.
    fsync(fd);
    close(fd);
}

}  // namespace

bool sys_is_own_place(const char* name) { return name[0] == '/'; }

void sys_trim_folder(std::string& folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

std::uint64_t sys_process_bits() { return static_cast<std::uint64_t>(getpid()); }

std::FILE* sys_open_read(const char* path)
{
    // Mended: a FIFO or device must not hang the open, and a folder is no save,
    // so the open never blocks and only a regular file counts as opened.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
}

bool sys_open_new(text_out& out, const char* path)
{
    out.file = nullptr;
    // Mended: exclusive and never through a link, so nothing planted at the
    // name is written to; the mode is the old create-or-truncate one.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    name_taken = fd < 0 && errno == EEXIST;
    if (fd >= 0) {
        out.file = fdopen(fd, "wb");
        if (!out.file) {
            int why = errno;
            close(fd);
            unlink(path);
            errno = why;
        }
    }
    if (!out.file && !name_taken)
        text_note_failure(text_words_for_errno(errno));
    out.failed = out.file == nullptr;
    return out.file != nullptr;
}

bool sys_name_taken() { return name_taken; }

bool sys_sync(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool sys_replace(const char* from, const char* to)
{
    if (std::rename(from, to) != 0) {
        text_note_failure(text_words_for_errno(errno));
        return false;
    }
    sync_folder_of(to);
    return true;
}

void sys_remove(const char* path) { std::remove(path); }
