#pragma once
// Two files compared byte by byte, in bounded steps so that a window can run it as an idle
// task: the ranges where they differ, in the first file's offsets, found in order. With a
// shift k, the second file's byte n + k stands against the first's byte n.
#include <cstdint>
#include <functional>
#include <string>

struct DIFF_RANGE {
    uint64_t offset; // in the first file
    uint64_t length;
};

class FILE_COMPARE {
  public:
    FILE_COMPARE() = default;
    ~FILE_COMPARE();
    FILE_COMPARE(const FILE_COMPARE&) = delete;
    FILE_COMPARE& operator=(const FILE_COMPARE&) = delete;

    // Opens both files; false with the reason in `error` ("A: No such file or directory").
    bool Begin(const std::string& first, const std::string& second, int64_t shift,
               std::string* error);
    // Compares on for at most `bytes` bytes or `seconds`, handing each finished range to
    // `found` in order. False once the common part is compared (then every range was
    // handed on) or a read failed (Failed() then says so).
    bool Step(const std::function<void(const DIFF_RANGE&)>& found, uint64_t bytes = 64 << 20,
              double seconds = 1e9);

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // The first file's offsets that both files have: [CommonStart, CommonEnd).
    uint64_t CommonStart() const { return start_; }
    uint64_t CommonEnd() const { return end_; }
    uint64_t Position() const { return at_; }
    uint64_t FirstLength() const { return lengthA_; }
    uint64_t SecondLength() const { return lengthB_; }
    // Bytes of either file past the common part, which have no byte to stand against in the
    // other (the bytes a shift passes over at a file's start are not counted).
    uint64_t Unmatched() const;

  private:
    int a_ = -1, b_ = -1;
    int64_t shift_ = 0;
    uint64_t lengthA_ = 0, lengthB_ = 0;
    uint64_t start_ = 0, end_ = 0, at_ = 0;
    bool open_ = false; // a range is open at openStart_ and not yet ended
    uint64_t openStart_ = 0;
    std::string names_[2];
    std::string error_;
    std::string bufA_, bufB_;
};
