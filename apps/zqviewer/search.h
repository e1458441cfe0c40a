#pragma once
// An incremental search of one file for a pattern, a bounded slice per step, so that it runs
// as an idle task while the window goes on painting and taking keys. The file is opened and
// closed within each step, as the views do, and a file that changes meanwhile restarts the
// search or ends it; only the first 4 GiB - 1 bytes, the part the views show, are searched.
#include "find_pattern.h"
#include "win16.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct FIND_REQUEST {
    std::string pattern; // the bytes to find, or a regular expression
    bool ignoreCase = false;
    bool regex = false;
    // A text pattern typed in UTF-8 is looked for as the file's character set writes it (and
    // its case folded as Unicode folds it); CHARSET_OEM looks for the bytes as they stand.
    WORD charset = 0;
    bool backward = false;
};

enum class FIND_STATE {
    Idle,      // nothing begun
    Running,   // more steps to come
    Found,     // MatchOffset() holds the match
    NotFound,  // the whole range was searched
    Ended,     // the file went away or kept changing; Message() says which
    Cancelled, // Cancel() was called
};

class LINE_PATTERN;

class FILE_SEARCH {
  public:
    // Sizes of one step: each read, the most read in one step, and the time one step may
    // take. A step ends after the read that passes either bound.
    static constexpr UINT readBytes = 0xF000;
    // Half a millisecond of reading keeps a step far below what a user notices, while the
    // cost of opening and checking the file stays a few per cent of it.
    static constexpr DWORD stepBytes = 8 * readBytes;
    static constexpr double stepSeconds = 0.0005;
    // A file rewritten more often than this during one search ends it.
    static constexpr int maxRestarts = 3;

    FILE_SEARCH();
    ~FILE_SEARCH();

    // Begins a search of the file offsets from rangeStart to the end of the file: forward
    // for the first match starting at `from` or later, backward for the last match starting
    // before `from` (0xFFFFFFFF: from the end). Refused (false, Ended) when the file cannot
    // be opened or the pattern is empty.
    bool Begin(const char* path, const FIND_REQUEST& request, DWORD rangeStart, DWORD from);
    // One slice of work; the state after it.
    FIND_STATE Step();
    void Cancel();
    // Ends a search that cannot go on, with the reason to show.
    void Abandon(const char* why) { End(FIND_STATE::Ended, why); }

    FIND_STATE State() const { return state_; }
    bool Running() const { return state_ == FIND_STATE::Running; }
    // File offset of the match's first byte (state Found).
    DWORD MatchOffset() const { return match_; }
    // Share of the range searched so far, 0 to 1.
    double Progress() const;
    // Why the search ended (state Ended), or a remark about a restart while it runs.
    const std::string& Message() const { return message_; }
    const FIND_REQUEST& Request() const { return request_; }
    // Bytes read by all steps so far.
    uint64_t BytesRead() const { return bytesRead_; }

    // Batch use: when set before Begin, a forward search reports every match here, each
    // starting after the end of the last, and ends NotFound at the end of the range.
    std::function<void(DWORD offset)> everyMatch;

  private:
    // Opens the file and compares it with what the search began on; false when the step must
    // stop here (the state then says why, or a restart has been set up).
    bool OpenAndCheck(HFILE& file);
    void Restart(const ZQFILEIDENTITY& now, DWORD size);
    // Keeps the last bytes of the file as it is now (up to what the views show), and tells
    // whether they are still there: a file that grew kept them, one rewritten longer did not.
    void SampleTail(HFILE file);
    bool TailUnchanged(HFILE file);
    void StepForward(HFILE file);
    void StepBackward(HFILE file);
    // A regular expression instead of bytes (search_regex.cpp).
    bool PrepareRegex(std::string* error);
    void StepRegexForward(HFILE file);
    void StepRegexBackward(HFILE file);
    // Reads up to count bytes at offset into buffer; the bytes read, or -1 on error.
    long ReadAt(HFILE file, uint64_t offset, uint8_t* buffer, UINT count);
    // Keeps the message of a restart unless a reason is given.
    void End(FIND_STATE state, const char* message = nullptr);

    std::string path_;
    FIND_REQUEST request_;
    std::unique_ptr<PATTERN_MATCHER> matcher_;
    std::unique_ptr<LINE_PATTERN> regex_;
    std::string regexText_, regexScratch_;
    uint64_t regexLineStart_ = ~0ull;   // an offset known to start a line
    std::unique_ptr<uint8_t[]> buffer_; // readBytes + FIND_MAX_PATTERN
    FIND_STATE state_ = FIND_STATE::Idle;
    std::string message_;

    // Offsets are 64-bit so that sums near 4 GiB cannot wrap.
    uint64_t rangeStart_ = 0;
    uint64_t limit_ = 0; // one past the last byte searched: the file's size, at most 4 GiB - 1
    uint64_t from_ = 0;  // where the search began, for restarts and progress
    // Forward: the first match start not yet examined. Backward: one past the last one.
    uint64_t next_ = 0;
    DWORD fileSize_ = 0;
    // The state searched: a rewrite of the same length within a second shows only here.
    ZQFILEIDENTITY identity_{};
    int restarts_ = 0;
    std::string tail_;    // the file's last bytes when identity_ was taken
    uint64_t tailAt_ = 0; // their offset
    DWORD match_ = 0;
    uint64_t bytesRead_ = 0;
};
