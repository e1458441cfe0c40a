#pragma once
// The pieces of the live display test that deal with the outside world: a private Xvfb
// server, child processes (the host under test, xdotool, ImageMagick) with their output and
// exit status, and screenshots of a window read back as RGB pixels.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace live {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t);

// Environment changes for a child: a value sets the variable, nullopt removes it.
using Env = std::map<std::string, std::optional<std::string>>;

struct RunResult {
    int status = -1; // exit status; -1 when it did not end in time or could not start
    std::string out; // its standard output
    std::string err; // its standard error
};
// Runs argv[0] (found on PATH) and waits for it, at most timeoutMs.
RunResult Run(const std::vector<std::string>& argv, const Env& env = {}, int timeoutMs = 15000);
// Whether a program can be found on PATH.
bool OnPath(const std::string& program);

// An X server of our own, for the whole test program; DISPLAY is set to it once started.
class XServer {
  public:
    static XServer& Get();
    bool Running() const { return pid_ > 0; }
    const std::string& Why() const { return why_; } // why it could not start
    const std::string& Display() const { return display_; }
    ~XServer();

  private:
    XServer();
    pid_t pid_ = -1;
    std::string display_, why_;
};

// A child process whose stdout is read line by line while it runs.
class Process {
  public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();
    bool Start(const std::vector<std::string>& argv, const Env& env = {});
    // Reads lines until one starts with `prefix` (returned), or until timeoutMs has passed
    // or the process has closed its output (nullopt). Lines read are kept in Lines().
    std::optional<std::string> WaitLine(const std::string& prefix, int timeoutMs);
    // Whether any line so far starts with `prefix`; reads what is waiting first.
    bool Said(const std::string& prefix);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Waits for the exit, at most timeoutMs; the exit status, or -1.
    int Wait(int timeoutMs);
    void Kill();
    std::string Stderr() const; // what it wrote to stderr so far
    pid_t Pid() const { return pid_; }
    Clock::time_point Started() const { return started_; }
    // CPU time (user + system) used so far, in milliseconds.
    double CpuMs() const;

  private:
    void ReadAvailable(int timeoutMs);
    pid_t pid_ = -1;
    int out_ = -1;
    std::string errPath_;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
    int status_ = -1;
    Clock::time_point started_;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, rows top first
    bool Uniform() const;     // every pixel the same colour
};
// A screenshot of X window `window` through ImageMagick's import; with a crop ("WxH+X+Y",
// window coordinates) only that part, which is quicker to take.
bool Capture(const std::string& window, Image* out, const std::string& crop = "");
// Decodes a binary PPM (P6, 8 bits).
bool ParsePpm(const std::string& bytes, Image* out);

} // namespace live
