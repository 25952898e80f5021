// The folder lock on Linux: an advisory lock on the folder itself, or, where
// the file system cannot lock (NFS without its lock service), a lock file
// made exclusively in it; the sweep of cut-off saves' temporaries.
#include "platform/textfile_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int lock_fd = -1;           // the folder, open while this copy of the game holds it
bool lock_by_file = false;  // held through the lock file rather than flock
ino_t lock_file_inode = 0;

const char lock_name[] = "poker.lock";
// A lock file this old belongs to a copy that stopped inside its save: a
// save holds it for a few writes.
constexpr time_t stale_lock_seconds = 20;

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

// The folder's file system has no flock (or refuses it on this folder).
bool cannot_flock(int error)
{
    return error == ENOLCK || error == EBADF || error == EINVAL || error == EOPNOTSUPP ||
        error == ENOTSUP;
}

// The lock file's holder: "pid host" as its one line.
std::string holder_line()
{
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    return std::to_string(getpid()) + " " + host + "\n";
}

// Left by a copy that is gone (its process, on this machine) or that has
// held it far longer than any save takes.
bool is_stale(int dir_fd, const struct stat& st)
{
    if (time(nullptr) - st.st_mtime > stale_lock_seconds)
        return true;
    int fd = openat(dir_fd, lock_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[300] = "";
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return false;
    text[n] = '\0';
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (pid <= 0 || end == text || *end != ' ')
        return false;
    std::string mine = holder_line();
    std::string host = mine.substr(mine.find(' '));
    if (std::strcmp(end, host.c_str()) != 0)
        return false;  // another machine's process cannot be asked
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The best lock such a folder allows: a file made exclusively, never through a link.
sys_lock try_lock_file(int dir_fd)
{
    int fd = openat(dir_fd, lock_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        std::string line = holder_line();
        bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        struct stat st;
        if (!written || fstat(fd, &st) != 0) {
            int why = errno;
            close(fd);
            unlinkat(dir_fd, lock_name, 0);
            text_note_failure(text_words_for_errno(why));
            return sys_lock::failed;
        }
        fsync(fd);
        close(fd);
        lock_file_inode = st.st_ino;
        return sys_lock::held;
    }
    if (errno != EEXIST) {
        text_note_failure(text_words_for_errno(errno));
        return sys_lock::failed;
    }
    struct stat st;
    if (fstatat(dir_fd, lock_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return sys_lock::busy;  // let go meanwhile: the next try takes it
    if (!S_ISREG(st.st_mode)) {
        text_note_failure("something other than a lock file stands at poker.lock in the saves "
                          "folder; remove it");
        return sys_lock::failed;
    }
    if (is_stale(dir_fd, st)) {
        // Only the same file that was judged stale goes, never one made since.
        struct stat again;
        if (fstatat(dir_fd, lock_name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
            again.st_ino == st.st_ino && again.st_mtime == st.st_mtime && S_ISREG(again.st_mode))
            unlinkat(dir_fd, lock_name, 0);
    }
    return sys_lock::busy;
}

}  // namespace

// Mended: two copies of the game on one folder decide their saves one at a
// time (an advisory lock on the folder itself, so no lock file is left in it).
sys_lock sys_try_lock(const std::string& folder)
{
    if (lock_fd >= 0)
        return sys_lock::held;
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        text_note_failure(text_words_for_errno(errno));
        return sys_lock::failed;
    }
    sys_lock result;
    bool by_file = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        result = sys_lock::held;
    } else if (errno == EWOULDBLOCK || errno == EINTR) {
        result = sys_lock::busy;
    } else if (cannot_flock(errno)) {
        // Mended: such a folder used to fail every save without a word.
        result = try_lock_file(fd);
        by_file = true;
    } else {
        text_note_failure("the saves folder cannot be locked");
        result = sys_lock::failed;
    }
    if (result != sys_lock::held) {
        close(fd);
        return result;
    }
    lock_fd = fd;
    lock_by_file = by_file;
    // Mended: temporaries of cut-off saves no longer pile up.
    remove_stale_temporaries(fd);
    return sys_lock::held;
}

void sys_unlock()
{
    if (lock_fd < 0)
        return;
    if (lock_by_file) {
        struct stat st;
        if (fstatat(lock_fd, lock_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_ino == lock_file_inode && S_ISREG(st.st_mode))
            unlinkat(lock_fd, lock_name, 0);
    } else {
        flock(lock_fd, LOCK_UN);
    }
    close(lock_fd);
    lock_fd = -1;
    lock_by_file = false;
}
