// Child processes, the private X server and screenshots for the live display test.
#include "live_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Starts child programs with redirected output, collects what they print and how they end, and
// turns screenshots into pixels. Spawn does the fork and exec for both one-shot runs and
// long-lived processes, while the X server forks for itself because it must inherit a pipe. The
// server's constructor puts its display into this process's environment, so children started
// afterwards inherit it through MakeEnv. Children lead their own process groups, which is why the
// kills here use a negative pid. Capture builds on Run and hands the bytes to ParsePpm.
extern char** environ;

namespace live {

namespace {

// Names in the changes are left out of the inherited copy first and added back only if they have a
// value, so a variable is replaced rather than listed twice, and nullopt removes it.
std::vector<std::string> MakeEnv(const Env& changes) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        if (!changes.count(key)) out.push_back(kv);
    }
    for (const auto& [key, value] : changes)
        if (value) out.push_back(key + "=" + *value);
    return out;
}

// fork + exec with stdout (and optionally stderr) into pipes; stdin from /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const Env& env, int* outFd, int* errFd,
            const std::string& errPath) {
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps the pipe's original descriptors out of the new program; the dup2 copies
    // on 1 and 2 do not carry the flag and survive.
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    if (errFd && pipe2(err, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> envs = MakeEnv(env);
    // The arrays are built before the fork, leaving the child little but system calls to do. They
    // point into argv and envs, which must outlive the exec.
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envs)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out[1], 1);
        if (errFd) {
            dup2(err[1], 2);
        } else if (!errPath.empty()) {
            int f = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (f >= 0) dup2(f, 2);
        }
        // Its own process group, so that a kill reaches what it starts too.
        setpgid(0, 0);
        execvpe(args[0], args.data(), envp.data());
        // Reached only if the exec failed. _exit skips the parent's exit handlers and unflushed
        // stdio buffers, and 127 is the shell's status for a command not found.
        _exit(127);
    }
    // The parent must drop its write end, or reading would never meet end of file after the child
    // exits.
    close(out[1]);
    *outFd = out[0];
    if (errFd) {
        close(err[1]);
        *errFd = err[0];
    }
    if (pid < 0) {
        close(out[0]);
        if (errFd) close(err[0]);
    }
    return pid;
}

// Follows the shell's convention for signals: a child ended by SIGKILL, number 9, gives 137.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

} // namespace

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Both pipes are drained together, since a child blocked on a full stderr pipe would never finish
// its stdout. One time budget covers reading and exit; when it runs out the status stays -1, but
// the output gathered so far is returned.
RunResult Run(const std::vector<std::string>& argv, const Env& env, int timeoutMs) {
    RunResult r;
    int out = -1, err = -1;
    pid_t pid = Spawn(argv, env, &out, &err, "");
    if (pid < 0) return r;
    auto start = Clock::now();
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        int left = timeoutMs - (int)MsSince(start);
        if (left <= 0) break;
        if (poll(fds, 2, left) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buf, (size_t)n);
            } else {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the other pipe can go on alone until it
                // closes too.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int raw = 0;
    // Closed pipes do not mean the child has exited, so the rest of the budget is spent polling
    // for its status.
    while (MsSince(start) < timeoutMs) {
        if (waitpid(pid, &raw, WNOHANG) == pid) return r.status = StatusOf(raw), r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &raw, 0);
    return r;
}

bool OnPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// ---- the X server

XServer& XServer::Get() {
    // Built on the first call and destroyed at normal program exit, which stops the server.
    static XServer server;
    return server;
}

XServer::XServer() {
    if (!OnPath("Xvfb")) {
        why_ = "Xvfb is not installed";
        return;
    }
    // -displayfd lets the server pick a free display and tell us which.
    int fd[2];
    // No close-on-exec here: Xvfb has to inherit the write end, whose number it gets as an
    // argument.
    if (pipe(fd) != 0) {
        why_ = "no pipe";
        return;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setpgid(0, 0);
        std::string wfd = std::to_string(fd[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", wfd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", "-dpi", "96", (char*)nullptr);
        _exit(127);
    }
    close(fd[1]);
    if (pid < 0) {
        close(fd[0]);
        why_ = "fork failed";
        return;
    }
    std::string number;
    auto start = Clock::now();
    pollfd p{fd[0], POLLIN, 0};
    // The number may arrive in pieces, so only the newline shows that it is complete: "99" and a
    // newline become display ":99".
    while (MsSince(start) < 15000 && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 200) <= 0) continue;
        char c[16];
        ssize_t n = read(fd[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, (size_t)n);
    }
    close(fd[0]);
    if (number.find('\n') == std::string::npos) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        why_ = "Xvfb did not start";
        return;
    }
    pid_ = pid;
    display_ = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
}

XServer::~XServer() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    // Gives the server 200 waits of 10 ms, about 2 seconds, to end by itself before SIGKILL.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// ---- processes

Process::~Process() {
    Kill();
    if (!errPath_.empty()) unlink(errPath_.c_str());
}

bool Process::Start(const std::vector<std::string>& argv, const Env& env) {
    char path[] = "/tmp/zq-live-stderr-XXXXXX";
    // mkstemp creates the file and writes its real name into path; the child later opens it by
    // that name.
    int f = mkstemp(path);
    if (f >= 0) close(f);
    errPath_ = path;
    started_ = Clock::now();
    pid_ = Spawn(argv, env, &out_, nullptr, errPath_);
    // Without O_NONBLOCK the read loop in ReadAvailable would hang once the pipe is empty but
    // still open.
    if (pid_ > 0) fcntl(out_, F_SETFL, O_NONBLOCK);
    return pid_ > 0;
}

void Process::ReadAvailable(int timeoutMs) {
    if (out_ < 0) return;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(out_, buf, sizeof buf);
        if (n == 0) {
            close(out_);
            out_ = -1;
            break;
        }
        if (n < 0) break;
        partial_.append(buf, (size_t)n);
    }
    size_t nl;
    // Only finished lines move to lines_; an unfinished tail waits in partial_ for the next read.
    while ((nl = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
    }
}

std::optional<std::string> Process::WaitLine(const std::string& prefix, int timeoutMs) {
    auto start = Clock::now();
    for (;;) {
        // scanned_ moves past lines that do not match as well, so a later call with another prefix
        // will not find them; Said searches from the start. Lines already read are checked before
        // the deadline, so even a zero timeout can succeed.
        for (; scanned_ < lines_.size(); ++scanned_)
            if (lines_[scanned_].rfind(prefix, 0) == 0) return lines_[scanned_++];
        int left = timeoutMs - (int)MsSince(start);
        if (left <= 0 || out_ < 0) return std::nullopt;
        ReadAvailable(std::min(left, 50));
    }
}

bool Process::Said(const std::string& prefix) {
    ReadAvailable(0);
    for (const auto& l : lines_)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

int Process::Wait(int timeoutMs) {
    if (pid_ <= 0) return status_;
    auto start = Clock::now();
    int raw = 0;
    while (MsSince(start) < timeoutMs) {
        // Keeps the pipe from filling up, which would block the child before it could exit.
        ReadAvailable(0);
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            ReadAvailable(0);
            // Once reaped, the pid may be reused by the system, so it is forgotten; Kill then
            // sends nothing and another Wait returns the stored status.
            pid_ = -1;
            return status_ = StatusOf(raw);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

void Process::Kill() {
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
}

std::string Process::Stderr() const {
    std::ifstream in(errPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double Process::CpuMs() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) start past its ')'.
    size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::stringstream fields(all.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    // The first field after the name is number 3 of the stat line; 14 and 15 are user and system
    // time in clock ticks. At 100 ticks a second, 25 + 5 ticks make 300 ms.
    for (int i = 3; fields >> f; ++i) {
        if (i == 14) utime = atof(f.c_str());
        if (i == 15) {
            stime = atof(f.c_str());
            break;
        }
    }
    return (utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

// ---- screenshots

bool Image::Uniform() const {
    // Compares with the first pixel, so an empty or one-pixel image counts as uniform.
    for (size_t i = 3; i + 2 < rgb.size(); i += 3)
        if (memcmp(&rgb[i], &rgb[0], 3) != 0) return false;
    return true;
}

bool ParsePpm(const std::string& bytes, Image* out) {
    std::istringstream in(bytes);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0)
        return false;
    in.get(); // the one white-space byte before the pixels
    size_t at = (size_t)in.tellg(), n = (size_t)w * h * 3;
    // Short pixel data is refused before out is touched: a 2 x 2 image needs 12 bytes after the
    // header. Extra bytes are ignored.
    if (bytes.size() < at + n) return false;
    out->width = w;
    out->height = h;
    out->rgb.assign(bytes.begin() + (long)at, bytes.begin() + (long)(at + n));
    return true;
}

bool Capture(const std::string& window, Image* out, const std::string& crop) {
    std::vector<std::string> argv{"import", "-window", window};
    if (!crop.empty()) argv.insert(argv.end(), {"-crop", crop});
    // "ppm:-" sends the picture to standard output, where Run collects it without a temporary
    // file.
    argv.insert(argv.end(), {"-depth", "8", "ppm:-"});
    RunResult r = Run(argv);
    return r.status == 0 && ParsePpm(r.out, out);
}

} // namespace live
