#pragma once
// Writing a range of the viewed file to a file the user names, a bounded slice at a time: into
// a temporary file beside the target, renamed into place only when it is whole, so that the
// target is never left half written; a cancel or a failure removes the temporary file.
#include <string>

enum class SAVE_STATE { Idle, Running, Done, Failed, Cancelled };

// Whether `target` may be written with the bytes of `viewed`: false with the reason when it is
// empty, a folder, in a folder that does not exist, or the viewed file itself (by any name or
// link). *exists says whether a file is there already (the user is asked before it goes).
bool CheckSaveTarget(const std::string& target, const std::string& viewed, bool* exists,
                     std::string* error);

class SAVE_JOB {
  public:
    // Bytes copied before a slice looks at the clock, and the clock time a slice takes at most.
    static constexpr unsigned long long chunkBytes = 256 * 1024;
    static constexpr double sliceSeconds = 0.001;

    SAVE_JOB() = default;
    ~SAVE_JOB(); // a job still running is cancelled
    SAVE_JOB(const SAVE_JOB&) = delete;
    SAVE_JOB& operator=(const SAVE_JOB&) = delete;

    // Opens the source and makes the temporary file; false with Message() saying why.
    bool Begin(const std::string& source, unsigned long long start, unsigned long long length,
               const std::string& target);
    // One slice: copies for at most sliceSeconds (at least one chunk); renames the file into
    // place when the last byte is written.
    SAVE_STATE Step();
    // Stops and removes the temporary file.
    void Cancel();

    SAVE_STATE State() const { return state_; }
    bool Running() const { return state_ == SAVE_STATE::Running; }
    double Progress() const { return length_ ? double(done_) / double(length_) : 1.0; }
    unsigned long long Done() const { return done_; }
    unsigned long long Length() const { return length_; }
    const std::string& Target() const { return target_; }
    const std::string& Message() const { return message_; }

  private:
    void Fail(const std::string& why);
    void Close();
    bool CopyChunk(unsigned long long want);

    SAVE_STATE state_ = SAVE_STATE::Idle;
    int in_ = -1, out_ = -1;
    bool plainCopy_ = false; // the kernel's copy_file_range refused these files
    unsigned long long start_ = 0, length_ = 0, done_ = 0;
    std::string target_, temporary_, message_;
};
