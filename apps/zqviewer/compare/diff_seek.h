#pragma once
// The next or the previous difference of two files from an offset of the first, in bounded
// steps: the first byte of the next differing run after the one the offset is in, or the first
// byte of the run before it. Bytes of the first file past the second's end are one run.
#include <cstdint>
#include <string>

class DIFF_SEEK {
  public:
    enum class State { Idle, Running, Found, None, Failed };

    DIFF_SEEK() = default;
    ~DIFF_SEEK();
    DIFF_SEEK(const DIFF_SEEK&) = delete;
    DIFF_SEEK& operator=(const DIFF_SEEK&) = delete;

    bool Begin(const std::string& first, const std::string& second, int64_t shift, uint64_t from,
               bool backward, std::string* error);
    // Works on for at most `seconds`; the state after it.
    State Step(double seconds = 0.0005);
    State Current() const { return state_; }
    // The first byte of the difference found (first file's offsets).
    uint64_t Found() const { return found_; }
    double Progress() const;
    const std::string& Error() const { return error_; }

  private:
    // Whether the bytes at first-file offset `at` differ; reads the block around it.
    bool Differs(uint64_t at);
    bool Load(uint64_t at);

    int a_ = -1, b_ = -1;
    int64_t shift_ = 0;
    uint64_t lengthA_ = 0, lengthB_ = 0;
    uint64_t lo_ = 0, hi_ = 0; // the common part, first-file offsets
    uint64_t from_ = 0, at_ = 0;
    bool backward_ = false;
    int phase_ = 0;
    State state_ = State::Idle;
    uint64_t found_ = 0;
    std::string error_;
    // The block in memory: first-file offsets [blockStart_, blockStart_ + blockA_.size()).
    uint64_t blockStart_ = 0;
    std::string blockA_, blockB_;
};
