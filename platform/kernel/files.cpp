// File calls over host file descriptors behind small 16-bit handles, and the counter the
// harness reads. Positions are 64-bit on the host; the API sees unsigned 32-bit offsets.
#include "kernel/kernel.h"
#include "kernel/kernel_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handles 0-4 were the DOS standard devices; files start after them.
constexpr int kFirstHandle = 5;
constexpr int kMaxFiles = 1024;
constexpr UINT kIoError = 0xFFFF;
constexpr int64_t kLastReachable = 0xFFFFFFFEll;

struct OpenFileEntry {
    int fd = -1;
};

std::vector<OpenFileEntry>& Files() {
    static std::vector<OpenFileEntry> files(kMaxFiles);
    return files;
}

int FdOf(HFILE h) {
    int slot = h - kFirstHandle;
    if (slot < 0 || slot >= kMaxFiles) return -1;
    return Files()[slot].fd;
}

HFILE AddFd(int fd) {
    std::vector<OpenFileEntry>& files = Files();
    for (int i = 0; i < kMaxFiles; ++i) {
        if (files[i].fd < 0) {
            files[i].fd = fd;
            zqp::FileCounters& c = zqp::FileCounts();
            ++c.opens;
            ++c.openNow;
            return (HFILE)(i + kFirstHandle);
        }
    }
    close(fd);
    return HFILE_ERROR;
}

// DOS error codes for OFSTRUCT.nErrCode.
WORD DosError(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    default:
        return 0x1F;
    }
}

int OpenHost(const char* path, int mode, int* err) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) {
        *err = ENOENT;
        return -1;
    }
    int access = mode & 0x0F;
    int flags = O_CLOEXEC;
    if (access == OF_READ)
        flags |= O_RDONLY;
    else if (access == OF_WRITE)
        flags |= O_WRONLY;
    else if (access == OF_READWRITE)
        flags |= O_RDWR;
    else {
        *err = EINVAL;
        return -1;
    }
    // Not blocking on open, so that a FIFO named by mistake cannot hang the caller.
    int fd = open(host.c_str(), flags | O_NONBLOCK);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        *err = EISDIR;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int CreateHost(const char* path, int attribute, int* err) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) {
        *err = ENOENT;
        return -1;
    }
    mode_t perm = (attribute & 1) ? 0444 : 0666;
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, perm);
    if (fd < 0) *err = errno;
    return fd;
}

void FillInfo(OFSTRUCT* info, const char* path, WORD error) {
    if (!info) return;
    info->cBytes = (BYTE)sizeof(OFSTRUCT);
    info->fFixedDisk = 1;
    info->nErrCode = error;
    memset(info->reserved, 0, sizeof info->reserved);
    std::string host;
    if (path && zqp::HostPath(path, &host)) {
        char full[PATH_MAX];
        if (host[0] != '/' && getcwd(full, sizeof full)) host = std::string(full) + "/" + host;
    } else {
        host = path ? path : "";
    }
    size_t n = host.size() < OFS_MAXPATHNAME - 1 ? host.size() : OFS_MAXPATHNAME - 1;
    memcpy(info->szPathName, host.data(), n);
    info->szPathName[n] = 0;
}

} // namespace

namespace zqp {
FileCounters& FileCounts() {
    static FileCounters counters;
    return counters;
}
} // namespace zqp

HFILE _lopen(LPCSTR path, int mode) {
    int err = 0;
    int fd = OpenHost(path, mode, &err);
    return fd < 0 ? HFILE_ERROR : AddFd(fd);
}

HFILE _lcreat(LPCSTR path, int attribute) {
    int err = 0;
    int fd = CreateHost(path, attribute, &err);
    return fd < 0 ? HFILE_ERROR : AddFd(fd);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    int fd = FdOf(file);
    if (fd < 0) return kIoError;
    zqp::FileCounters& c = zqp::FileCounts();
    ++c.reads;
    if (count == 0) return 0;
    if (!buffer) return kIoError;
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd, (char*)buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return kIoError;
        }
        if (n == 0) break;
        done += (size_t)n;
    }
    c.bytesRead += done;
    return (UINT)done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    int fd = FdOf(file);
    if (fd < 0) return kIoError;
    // Writing nothing truncates the file at the current position, as DOS does.
    if (count == 0) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        return (at >= 0 && ftruncate(fd, at) == 0) ? 0 : kIoError;
    }
    if (!buffer) return kIoError;
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd, (const char*)buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return kIoError;
        }
        done += (size_t)n;
    }
    return (UINT)done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int fd = FdOf(file);
    if (fd < 0) return HFILE_ERROR;
    ++zqp::FileCounts().seeks;
    int64_t base;
    int64_t delta = offset;
    if (origin == SEEK_SET) {
        base = 0;
        delta = (int64_t)(DWORD)offset; // from the start, offsets are unsigned
    } else if (origin == SEEK_CUR) {
        base = lseek(fd, 0, SEEK_CUR);
    } else if (origin == SEEK_END) {
        struct stat st;
        base = fstat(fd, &st) == 0 ? (int64_t)st.st_size : -1;
    } else {
        return HFILE_ERROR;
    }
    if (base < 0) return HFILE_ERROR;
    int64_t target = base + delta;
    if (target < 0 || target > kLastReachable) return HFILE_ERROR;
    if (lseek(fd, (off_t)target, SEEK_SET) < 0) return HFILE_ERROR;
    return (LONG)(DWORD)target;
}

HFILE _lclose(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return HFILE_ERROR;
    Files()[file - kFirstHandle].fd = -1;
    zqp::FileCounters& c = zqp::FileCounts();
    ++c.closes;
    --c.openNow;
    return close(fd) == 0 ? 0 : HFILE_ERROR;
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
    if ((style & OF_REOPEN) && info) path = info->szPathName;
    if (!path) {
        FillInfo(info, nullptr, 2);
        return HFILE_ERROR;
    }
    if (style & OF_PARSE) {
        FillInfo(info, path, 0);
        return 0;
    }
    std::string host;
    if (!zqp::HostPath(path, &host) || host.empty()) {
        FillInfo(info, path, 3);
        return HFILE_ERROR;
    }
    int err = 0;
    if (style & OF_DELETE) {
        if (unlink(host.c_str()) != 0) {
            FillInfo(info, path, DosError(errno));
            return HFILE_ERROR;
        }
        FillInfo(info, path, 0);
        return 1;
    }
    int fd = (style & OF_CREATE) ? CreateHost(path, 0, &err) : OpenHost(path, style, &err);
    if (fd < 0) {
        FillInfo(info, path, DosError(err));
        return HFILE_ERROR;
    }
    FillInfo(info, path, 0);
    if (style & OF_EXIST) {
        close(fd);
        return 1;
    }
    return AddFd(fd);
}

DWORD ZqFileLength(HFILE file) {
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 0xFFFFFFFF;
    return st.st_size >= 0xFFFFFFFFll ? 0xFFFFFFFF : (DWORD)st.st_size;
}

DWORD ZqFileDosTime(HFILE file) {
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 0;
    return zqp::DosDateTime((int64_t)st.st_mtime);
}
