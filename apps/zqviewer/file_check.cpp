// Checking a file before it is opened.
#include "file_check.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string RefusalReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "No such file or directory";
    case EACCES:
    case EPERM:
        return "Permission denied";
    case EISDIR:
        return "Is a directory";
    case ELOOP:
        return "Too many levels of symbolic links";
    default:
        return std::strerror(error);
    }
}

std::string PipeName(const std::string& path) {
    return path == "-" ? "standard input" : path;
}

FileKind CheckFile(const std::string& path, std::string* reason) {
    if (path == "-") return FileKind::Pipe;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        const int error = path.empty() ? ENOENT : errno;
        struct stat link {};
        if (error == ENOENT && !path.empty() && ::lstat(path.c_str(), &link) == 0 &&
            S_ISLNK(link.st_mode))
            *reason = "A symbolic link to a file that does not exist";
        else
            *reason = RefusalReason(error);
        return FileKind::Refused;
    }
    if (S_ISFIFO(st.st_mode)) return FileKind::Pipe;
    if (S_ISDIR(st.st_mode)) {
        *reason = RefusalReason(EISDIR);
        return FileKind::Refused;
    }
    // A block device is a disk the views read as a file; a character device or a socket
    // has no bytes to go back to.
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
        *reason = std::string("Not a regular file (") +
                  (S_ISSOCK(st.st_mode)  ? "a socket"
                   : S_ISCHR(st.st_mode) ? "a character device"
                                         : "a special file") +
                  ")";
        return FileKind::Refused;
    }
    // Readable by this user: the open itself tells, as the views will meet it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = RefusalReason(errno);
        return FileKind::Refused;
    }
    ::close(fd);
    return FileKind::Regular;
}
