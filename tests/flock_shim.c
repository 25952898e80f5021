/* Loaded with LD_PRELOAD into poker-headless: flock() fails as on a file
   system that cannot lock (NFS without its lock service), with the error
   named in POKER_SHIM_FLOCK (ENOLCK, EBADF, EINVAL or EOPNOTSUPP). */
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

int flock(int fd, int operation)
{
    static const struct {
        const char* name;
        int error;
    } errors[] = {
        {"ENOLCK", ENOLCK}, {"EBADF", EBADF}, {"EINVAL", EINVAL}, {"EOPNOTSUPP", EOPNOTSUPP}};
    const char* want = getenv("POKER_SHIM_FLOCK");
    for (size_t i = 0; want && i < sizeof errors / sizeof errors[0]; i++) {
        if (strcmp(want, errors[i].name) == 0) {
            errno = errors[i].error;
            return -1;
        }
    }
    return (int)syscall(SYS_flock, fd, operation);
}
