// Files that say whether their owner still runs: made exclusively and locked for as long as
// the process that made them keeps them, so that a later process can remove the ones left by
// an owner that was killed, and never one that a running process uses.
#include "kernel/kernel.h"
#include "kernel/kernel_internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

namespace {

std::map<std::string, int>& Owned() {
    static std::map<std::string, int> owned; // host path -> the descriptor holding its lock
    return owned;
}

bool SameFile(int fd, const std::string& path) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

BOOL ZqCreateOwnedFile(LPCSTR path) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) {
        errno = ENOENT;
        return FALSE;
    }
    // A remover may take the lock between our making the file and our locking it: it then
    // removes the file, and the name is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return FALSE; // errno tells why (EEXIST: the name is taken)
        int r;
        while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (r == 0 && SameFile(fd, host)) {
            auto it = Owned().find(host);
            if (it != Owned().end()) close(it->second); // an earlier file of the name, removed
            Owned()[host] = fd;
            return TRUE;
        }
        close(fd);
        if (r != 0) {
            unlink(host.c_str());
            return FALSE;
        }
    }
    errno = EEXIST;
    return FALSE;
}

BOOL ZqRemoveAbandonedFile(LPCSTR path) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) return FALSE;
    if (Owned().count(host)) return FALSE;
    int fd = open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FALSE;
    struct stat st;
    bool removed = false;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, host))
        removed = unlink(host.c_str()) == 0;
    close(fd);
    return removed ? TRUE : FALSE;
}

namespace zqp {

void ReleaseOwnedFile(const std::string& host) {
    auto it = Owned().find(host);
    if (it == Owned().end()) return;
    close(it->second);
    Owned().erase(it);
}

} // namespace zqp
