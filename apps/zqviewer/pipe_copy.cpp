// Copying a pipe into a file.
#include "pipe_copy.h"

#include "file_check.h"
#include "win16.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ViewerFolder() {
    char module[1024] = "";
    GetModuleFileName(0, module, sizeof module);
    std::string folder = module;
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

std::unique_ptr<PipeCopy> PipeCopy::Start(const std::string& source, const std::string& folder,
                                          std::string* error) {
    std::unique_ptr<PipeCopy> copy(new PipeCopy);
    copy->name = PipeName(source);
    // The standard input is shared with the shell: a copy of the descriptor, left blocking.
    // A FIFO opens without waiting for its writer; the thread waits in poll instead.
    copy->source = source == "-" ? ::fcntl(0, F_DUPFD_CLOEXEC, 3)
                                 : ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (copy->source < 0) {
        *error = RefusalReason(errno);
        return nullptr;
    }
    std::string pattern = folder + "/pipe-XXXXXX";
    copy->target = ::mkostemp(pattern.data(), O_CLOEXEC); // owner-only
    if (copy->target < 0) {
        *error = "Could not make a temporary file in " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    copy->named = pattern;
    copy->path = pattern;
    // Reached through the descriptor when the system offers it: the name can go now.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(copy->target);
    struct stat viaName {
    }, viaDescriptor{};
    if (::stat(pattern.c_str(), &viaName) == 0 &&
        ::stat(byDescriptor.c_str(), &viaDescriptor) == 0 &&
        viaName.st_ino == viaDescriptor.st_ino && viaName.st_dev == viaDescriptor.st_dev &&
        ::unlink(pattern.c_str()) == 0) {
        copy->path = byDescriptor;
        copy->named.clear();
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::strerror(errno);
        return nullptr;
    }
    copy->stopRead = wake[0];
    copy->stopWrite = wake[1];
    copy->thread = std::thread(&PipeCopy::Run, copy.get());
    return copy;
}

PipeCopy::~PipeCopy() {
    if (thread.joinable()) {
        if (stopWrite >= 0 && ::write(stopWrite, "x", 1) < 0) {
            // The pipe is full or gone: the thread is awake anyway.
        }
        thread.join();
    }
    for (int fd : {source, target, stopRead, stopWrite})
        if (fd >= 0) ::close(fd);
    if (!named.empty()) ::unlink(named.c_str());
}

void PipeCopy::Run() {
    static constexpr size_t kBlock = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kBlock]);
    unsigned long long done = 0;
    for (;;) {
        pollfd watch[2] = {{source, POLLIN, 0}, {stopRead, POLLIN, 0}};
        if (::poll(watch, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watch[1].revents) break;
        if (!watch[0].revents) continue;
        const size_t want = size_t(std::min<unsigned long long>(kBlock, kLimit - done));
        const ssize_t n = ::read(source, buffer.get(), want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break; // the writer has gone (or the source failed)
        for (ssize_t at = 0; at < n;) {
            const ssize_t w = ::write(target, buffer.get() + at, size_t(n - at));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                finished = true; // the disk is full: what came so far stays shown
                return;
            }
            at += w;
        }
        done += (unsigned long long)n;
        copied = done;
        if (done >= kLimit) break;
    }
    finished = true;
}

void PipeCopy::Wait() {
    if (thread.joinable()) thread.join();
}

void PipeCopy::WaitForData(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!finished && copied == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
