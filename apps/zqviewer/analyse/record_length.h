#pragma once
// Guessing a file's record length: for every candidate length L, the share of bytes equal to
// the byte L further on (the autocorrelation of the bytes, counted as equality, which suits
// bytes that are codes rather than quantities). Columns of a record format line up at its
// length and at every multiple; the guess is the shortest length that scores about as well as
// the best, and the runners-up are the best lengths that are not multiples of a guess.
#include <cstddef>
#include <vector>

struct RecordScore {
    size_t length;
    double score; // share of the bytes equal to the byte one record on, 0 to 1
};

class RecordLengthScorer {
  public:
    static constexpr size_t kMaxLength = 4096;
    static constexpr size_t kMinLength = 2;

    // Scores lengths up to kMaxLength, or a third of the sample for a short one.
    void Begin(std::vector<unsigned char> sample);
    // Scores the next lengths, at most about `budget` byte comparisons' worth (at least one
    // length); false once every length has its score.
    bool Step(size_t budget);
    bool Done() const { return counted >= window && next > maxLength; }
    // Share of the lengths scored, 0 to 1.
    double Progress() const;
    // The `count` best guesses, best first (fewer when the sample is too short).
    std::vector<RecordScore> Best(size_t count) const;

  private:
    std::vector<unsigned char> bytes;
    std::vector<double> scores; // by length
    size_t window = 0;          // positions compared for every length
    size_t maxLength = 0;
    size_t next = kMinLength;
    double baseline = 0; // the share two unrelated bytes of the sample are equal
    size_t counts[256] = {};
    size_t counted = 0; // bytes of the window counted into `counts`
};

// The whole guess at once (the idle task steps through the same scorer).
std::vector<RecordScore> GuessRecordLengths(const unsigned char* bytes, size_t length,
                                            size_t count = 3);
// Bytes equal at the same position of a and b.
size_t EqualBytes(const unsigned char* a, const unsigned char* b, size_t n);
