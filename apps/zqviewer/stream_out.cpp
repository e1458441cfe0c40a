// Blocks of lines handed to a pipe page by page, or written.
#include "stream_out.h"

#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>

namespace {

constexpr size_t kHugePage = 2u << 20;

// Whether the system gives huge pages to memory that asks for them. Without, every fresh
// page of output is a fault of its own, and handing pages over costs more than copying.
bool HugePagesOnRequest() {
    static const bool yes = [] {
        FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        if (!f) return false;
        char text[128];
        const size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = 0;
        return std::strstr(text, "[always]") || std::strstr(text, "[madvise]");
    }();
    return yes;
}

// Written in pieces of 128 KiB: a pipe's reader starts on each piece while the next is
// written, where one large write would fill the pipe before waking it.
bool WritePieces(int fd, const char* data, size_t size) {
    constexpr size_t kPiece = 128u << 10;
    for (size_t at = 0; at < size; at += kPiece)
        if (!WriteAll(fd, data + at, std::min(kPiece, size - at))) return false;
    return true;
}

} // namespace

StreamBuffer::~StreamBuffer() {
    Free();
}

void StreamBuffer::Free() {
    if (mapped)
        munmap(bytes, capacity);
    else
        delete[] bytes;
    bytes = nullptr;
    capacity = 0;
    mapped = false;
}

bool StreamBuffer::Reserve(size_t size, bool handOver) {
    if (size <= capacity && mapped == handOver) return true;
    Free();
    if (!handOver) {
        bytes = new (std::nothrow) char[size];
        if (!bytes) return false;
        capacity = size;
        return true;
    }
    // Whole huge pages on a huge page's boundary, so that every page of it can be one.
    const size_t want = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* region =
        mmap(nullptr, want + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return false;
    const uintptr_t from = uintptr_t(region);
    const uintptr_t start = (from + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (start > from) munmap(region, start - from);
    if (from + kHugePage > start)
        munmap(reinterpret_cast<void*>(start + want), from + kHugePage - start);
    madvise(reinterpret_cast<void*>(start), want, MADV_HUGEPAGE);
    bytes = reinterpret_cast<char*>(start);
    capacity = want;
    mapped = true;
    return true;
}

StreamOutput::StreamOutput(int out) : fd(out) {
    struct stat st {};
    handOver = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && HugePagesOnRequest();
}

bool StreamOutput::Put(StreamBuffer& buffer, size_t size) {
    if (!handOver || !buffer.mapped) return WritePieces(fd, buffer.bytes, size);
    const char* p = buffer.bytes;
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        iovec piece{const_cast<char*>(p), left};
        const ssize_t n = vmsplice(fd, &piece, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EINVAL || errno == ENOSYS || errno == EPERM)) {
            // A pipe that takes no pages: written from here on.
            handOver = false;
            ok = WritePieces(fd, p, left);
            break;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // The pages in the pipe are the pipe's now: the buffer lets go of them, and its next
    // block is written into fresh ones.
    madvise(buffer.bytes, buffer.capacity, MADV_DONTNEED);
    return ok;
}
