// File calls over host file descriptors behind small 16-bit handles, and the counter the
// harness reads. Positions are 64-bit on the host; the API sees unsigned 32-bit offsets.
// No call ever waits for another process: every file is opened non-blocking, which changes
// nothing for regular files and block devices and keeps FIFOs and devices from hanging us.
// A regular file opened for reading is read at the handle's own position (pread), so moving
// that position never needs the system, and small reads close together are served from a
// small buffer that lives only while the handle is open: views open and close their files
// within each call, so what they read is never older than the call.
#include "kernel/kernel.h"
#include "kernel/kernel_internal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Handles 0-4 were the DOS standard devices; files start after them.
constexpr int kFirstHandle = 5;
constexpr int kMaxFiles = 1024;
constexpr UINT kIoError = 0xFFFF;
constexpr int64_t kLastReachable = 0xFFFFFFFEll;
// Reads smaller than this go through the handle's buffer, which one read fills with
// kReadBuffer bytes; larger ones go straight to the file.
constexpr UINT kBufferedRead = 2048;
constexpr size_t kReadBuffer = 16384;

struct OpenFileEntry {
    int fd = -1;
    UINT kind = 0;        // ZQFILE_*, from the open's own fstat; 0 until known
    int64_t position = 0; // where our own calls left the handle (nothing else moves it)
    // Read and written at `position` with pread/pwrite: the descriptor's own offset is never
    // used, so a seek that stays in range needs no system call. Only a regular file opened
    // for reading: other kinds refuse positions or have none (FIFOs, devices) and keep the
    // descriptor's.
    bool positional = false;
    // Bytes [bufferStart, bufferStart + bufferLength) of the file as one read found them.
    std::unique_ptr<char[]> buffer;
    int64_t bufferStart = 0;
    size_t bufferLength = 0;
};

std::vector<OpenFileEntry>& Files() {
    static std::vector<OpenFileEntry> files(kMaxFiles);
    return files;
}

OpenFileEntry* EntryOf(HFILE h) {
    int slot = h - kFirstHandle;
    if (slot < 0 || slot >= kMaxFiles || Files()[slot].fd < 0) return nullptr;
    return &Files()[slot];
}

int FdOf(HFILE h) {
    OpenFileEntry* e = EntryOf(h);
    return e ? e->fd : -1;
}

UINT KindOf(mode_t mode) {
    if (S_ISREG(mode)) return ZQFILE_REGULAR;
    if (S_ISDIR(mode)) return ZQFILE_DIRECTORY;
    if (S_ISCHR(mode)) return ZQFILE_CHARACTER;
    if (S_ISBLK(mode)) return ZQFILE_BLOCK;
    if (S_ISFIFO(mode)) return ZQFILE_FIFO;
    if (S_ISSOCK(mode)) return ZQFILE_SOCKET;
    return ZQFILE_OTHER;
}

// The length of an open file: a block device's from the device, since fstat says 0 there.
int64_t LengthOf(int fd, const struct stat& st) {
    if (S_ISBLK(st.st_mode)) {
        uint64_t bytes = 0;
        return ioctl(fd, BLKGETSIZE64, &bytes) == 0 ? (int64_t)bytes : -1;
    }
    return (int64_t)st.st_size;
}

HFILE AddFd(int fd, UINT kind) {
    std::vector<OpenFileEntry>& files = Files();
    for (int i = 0; i < kMaxFiles; ++i) {
        if (files[i].fd < 0) {
            files[i] = OpenFileEntry{};
            files[i].fd = fd;
            files[i].kind = kind;
            files[i].positional = kind == ZQFILE_REGULAR;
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

// Opens without waiting: a FIFO opens at once (and reads what is there, or nothing), a device
// never holds the caller. A read open is checked with one fstat, which refuses a directory
// and tells the file's kind; a write open needs none (the system refuses a directory).
int OpenHost(const char* path, int mode, int* err, UINT* kind, int extraFlags = 0) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) {
        *err = ENOENT;
        return -1;
    }
    int access = mode & 0x0F;
    int flags = O_CLOEXEC | O_NONBLOCK | extraFlags;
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
    int fd = open(host.c_str(), flags);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    *kind = 0;
    if (access == OF_READ) {
        struct stat st;
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            close(fd);
            *err = EISDIR;
            return -1;
        }
        *kind = KindOf(st.st_mode);
    }
    return fd;
}

int CreateHost(const char* path, int attribute, int* err) {
    std::string host;
    if (!path || !zqp::HostPath(path, &host) || host.empty()) {
        *err = ENOENT;
        return -1;
    }
    mode_t perm = (attribute & 1) ? 0444 : 0666;
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, perm);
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
    UINT kind = 0;
    int fd = OpenHost(path, mode, &err, &kind);
    return fd < 0 ? HFILE_ERROR : AddFd(fd, kind);
}

HFILE ZqOpenNoFollow(LPCSTR path, int mode) {
    int err = 0;
    UINT kind = 0;
    int fd = OpenHost(path, mode, &err, &kind, O_NOFOLLOW);
    return fd < 0 ? HFILE_ERROR : AddFd(fd, kind);
}

HFILE _lcreat(LPCSTR path, int attribute) {
    int err = 0;
    int fd = CreateHost(path, attribute, &err);
    return fd < 0 ? HFILE_ERROR : AddFd(fd, 0);
}

namespace {

// One read of up to `count` bytes at the handle's position, as the file gives them: a regular
// file reads short only at its end, a FIFO or device returns what is waiting.
ssize_t ReadDirect(OpenFileEntry* e, void* buffer, UINT count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = e->positional ? pread(e->fd, (char*)buffer + done, count - done,
                                          (off_t)(e->position + (int64_t)done))
                                  : read(e->fd, (char*)buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Nothing waiting in a FIFO or device is an error, not the end of the file.
            if (errno == EAGAIN && done > 0) break;
            e->position += (int64_t)done;
            return -1;
        }
        if (n == 0) break;
        done += (size_t)n;
        // Asking a regular file again would just return 0.
        if (e->kind == ZQFILE_REGULAR) break;
    }
    e->position += (int64_t)done;
    return (ssize_t)done;
}

// A small read served from the handle's buffer, refilled from the position when the bytes
// asked for are not all in it. A fill is a read of the file as it is now, so a fill that
// ends short ends where the file does, and what it gives is what a direct read would give.
// -1 when the fill fails: the caller then reads just the bytes asked for, whose error (or
// success) is the file's answer to that read, not to a larger one.
ssize_t ReadBuffered(OpenFileEntry* e, void* buffer, UINT count) {
    if (e->position < e->bufferStart ||
        e->position + (int64_t)count > e->bufferStart + (int64_t)e->bufferLength) {
        if (!e->buffer) e->buffer = std::make_unique_for_overwrite<char[]>(kReadBuffer);
        e->bufferLength = 0;
        ssize_t n;
        do {
            n = pread(e->fd, e->buffer.get(), kReadBuffer, (off_t)e->position);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return -1;
        e->bufferStart = e->position;
        e->bufferLength = (size_t)n;
    }
    size_t have = (size_t)(e->bufferStart + (int64_t)e->bufferLength - e->position);
    size_t n = have < count ? have : count;
    memcpy(buffer, e->buffer.get() + (e->position - e->bufferStart), n);
    e->position += (int64_t)n;
    return (ssize_t)n;
}

} // namespace

UINT _lread(HFILE file, void* buffer, UINT count) {
    OpenFileEntry* e = EntryOf(file);
    if (!e) return kIoError;
    zqp::FileCounters& c = zqp::FileCounts();
    ++c.reads;
    if (count == 0) return 0;
    if (!buffer) return kIoError;
    const int64_t before = e->position;
    ssize_t done = -1;
    if (e->positional && count < kBufferedRead) done = ReadBuffered(e, buffer, count);
    if (done < 0) done = ReadDirect(e, buffer, count);
    c.bytesRead += (uint64_t)(e->position - before);
    return done < 0 ? kIoError : (UINT)done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    OpenFileEntry* e = EntryOf(file);
    if (!e) return kIoError;
    e->bufferLength = 0; // what was read may be what is written over
    // Writing nothing truncates the file at the current position, as DOS does.
    if (count == 0) return ftruncate(e->fd, (off_t)e->position) == 0 ? 0 : kIoError;
    if (!buffer) return kIoError;
    size_t done = 0;
    while (done < count) {
        ssize_t n = e->positional ? pwrite(e->fd, (const char*)buffer + done, count - done,
                                           (off_t)e->position)
                                  : write(e->fd, (const char*)buffer + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && done > 0) break;
            return kIoError;
        }
        if (n == 0) break;
        done += (size_t)n;
        e->position += n;
    }
    return (UINT)done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    OpenFileEntry* e = EntryOf(file);
    if (!e) return HFILE_ERROR;
    ++zqp::FileCounts().seeks;
    // A move that lands past the reachable range is refused and the position stays where it
    // was. A handle read at its own position moves without the system, but for the end of
    // the file, which only the system knows now.
    int64_t target;
    if (origin == SEEK_SET) {
        if ((DWORD)offset > kLastReachable) return HFILE_ERROR; // from the start, unsigned
        target = (int64_t)(DWORD)offset;
        if (!e->positional) target = lseek(e->fd, (off_t)target, SEEK_SET);
    } else if (origin == SEEK_CUR) {
        target = e->position + offset;
        if (target < 0 || target > kLastReachable) return HFILE_ERROR;
        if (!e->positional) target = lseek(e->fd, (off_t)target, SEEK_SET);
    } else if (origin == SEEK_END) {
        target = lseek(e->fd, (off_t)offset, SEEK_END);
    } else {
        return HFILE_ERROR;
    }
    if (target < 0) return HFILE_ERROR;
    if (target > kLastReachable) {
        if (!e->positional) lseek(e->fd, (off_t)e->position, SEEK_SET);
        return HFILE_ERROR;
    }
    e->position = target;
    return (LONG)(DWORD)target;
}

HFILE _lclose(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return HFILE_ERROR;
    OpenFileEntry& e = Files()[file - kFirstHandle];
    e.fd = -1;
    e.buffer.reset();
    e.bufferLength = 0;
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
        zqp::ReleaseOwnedFile(host);
        FillInfo(info, path, 0);
        return 1;
    }
    UINT kind = 0;
    int fd = (style & OF_CREATE) ? CreateHost(path, 0, &err) : OpenHost(path, style, &err, &kind);
    if (fd < 0) {
        FillInfo(info, path, DosError(err));
        return HFILE_ERROR;
    }
    FillInfo(info, path, 0);
    if (style & OF_EXIST) {
        close(fd);
        return 1;
    }
    return AddFd(fd, kind);
}

DWORD ZqFileLength(HFILE file) {
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 0xFFFFFFFF;
    int64_t length = LengthOf(fd, st);
    return length < 0 || length >= 0xFFFFFFFFll ? 0xFFFFFFFF : (DWORD)length;
}

DWORD ZqFileDosTime(HFILE file) {
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 0;
    return zqp::DosDateTime((int64_t)st.st_mtime);
}

UINT ZqFileKind(HFILE file) {
    OpenFileEntry* e = EntryOf(file);
    if (!e) return 0;
    struct stat st;
    if (e->kind == 0 && fstat(e->fd, &st) == 0) e->kind = KindOf(st.st_mode);
    return e->kind;
}

BOOL ZqFileIdentity(HFILE file, ZQFILEIDENTITY* identity) {
    OpenFileEntry* e = EntryOf(file);
    struct stat st;
    if (!e || !identity || fstat(e->fd, &st) != 0) return FALSE;
    int64_t length = LengthOf(e->fd, st);
    identity->wKind = (WORD)KindOf(st.st_mode);
    identity->qwDevice = (uint64_t)st.st_dev;
    identity->qwInode = (uint64_t)st.st_ino;
    identity->qwSize = length < 0 ? 0 : (uint64_t)length;
    identity->llModified = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
    identity->llChanged = (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec;
    e->kind = identity->wKind;
    return TRUE;
}
