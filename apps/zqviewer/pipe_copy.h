#pragma once
// A pipe, a FIFO or the standard input as a file the views can show: what arrives is copied,
// as it arrives, into a private temporary file (owner-only) in the viewer's folder, which the
// document views and follows as it grows. The file's name is removed at once and the views
// reach it through this process's descriptor (/proc/self/fd/N), so nothing is left behind
// however the viewer ends (a Ctrl+C in the terminal that feeds it, too); where there is no
// /proc the name stays until this object goes.
//
// The copying runs on a thread of its own that only reads and writes descriptors (it calls
// nothing of the platform), so a pipe that never writes leaves the window usable. It stops at
// the views' limit of 4 GiB - 1 bytes and leaves the rest unread.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class PipeCopy {
  public:
    // Starts copying `source` ("-": the standard input) into a new file in `folder`; null
    // with *error when the source cannot be opened or the file not made.
    static std::unique_ptr<PipeCopy> Start(const std::string& source, const std::string& folder,
                                           std::string* error);
    ~PipeCopy();
    PipeCopy(const PipeCopy&) = delete;
    PipeCopy& operator=(const PipeCopy&) = delete;

    // The path the views open the copy by.
    const std::string& Path() const { return path; }
    // "standard input" or the pipe's path as given.
    const std::string& Name() const { return name; }
    // Whether the writer has closed its end (or the limit is reached).
    bool Finished() const { return finished.load(); }
    // Waits until it has finished (batch mode shows the whole of what came).
    void Wait();
    // Waits until there are bytes in the copy or it has finished, at most `milliseconds`.
    void WaitForData(int milliseconds);
    unsigned long long Copied() const { return copied.load(); }

    // The largest copy: what the views can show.
    static constexpr unsigned long long kLimit = 0xFFFFFFFFull;

  private:
    PipeCopy() = default;
    void Run();

    std::string path, name;
    std::string named; // the copy's name in the folder while it has one
    int source = -1, target = -1;
    int stopRead = -1, stopWrite = -1; // a pipe of our own that wakes the thread to stop
    std::atomic<bool> finished{false};
    std::atomic<unsigned long long> copied{0};
    std::thread thread;
};

// The viewer's folder (where its profile lives), without a trailing slash.
std::string ViewerFolder();
