#pragma once
// Where `--dump --all` puts its blocks of lines. Into a pipe, a block's pages are handed to the
// pipe (vmsplice) instead of being copied into it: at several bytes of output for each byte of
// the file, that copy was the stream's limit. A page once handed over is never written again
// by this process: the block's buffer drops it, and the next block is formatted into fresh
// pages, so a reader that keeps the pages (splice, tee) still reads what was written. Fresh
// pages are cheap as huge pages; where the system gives none, and into anything but a pipe,
// the lines are written as usual.
#include <cstddef>

// One block's output: a buffer that grows to what the block needs.
class StreamBuffer {
  public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    // Room for `size` bytes, in pages of its own when `handOver` (what was in it is lost).
    // False when there is no memory for it.
    bool Reserve(size_t size, bool handOver);
    char* data() const { return bytes; }

  private:
    friend class StreamOutput;
    void Free();
    char* bytes = nullptr;
    size_t capacity = 0;
    bool mapped = false; // pages of its own (mmap), not the heap's
};

class StreamOutput {
  public:
    explicit StreamOutput(int fd);

    // Whether blocks are handed over: their buffers must be reserved so.
    bool HandsOver() const { return handOver; }

    // Puts out the first `size` bytes of the buffer; afterwards, when handed over, the buffer
    // holds fresh pages. False when the output took no more (a closed pipe, a full disk).
    bool Put(StreamBuffer& buffer, size_t size);

  private:
    int fd;
    bool handOver = false;
};
