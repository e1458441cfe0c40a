// The save's slices: the kernel copies between the two files where it can, else a buffer.
#include "selection/save_job.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies a byte range of one file into a hidden temporary file and renames that over the target
// once the range is complete. CheckSaveTarget judges a name beforehand and changes nothing on
// disk. Begin opens both files and sets the job Running, then the caller repeats Step until the
// state is no longer Running. The number of bytes done gives both the next source offset and the
// progress. Fail and Cancel close the descriptors and unlink the temporary file.
std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool CheckSaveTarget(const std::string& target, const std::string& viewed, bool* exists,
                     std::string* error) {
    *exists = false;
    // A name ending in a slash would leave Name() with nothing to build the temporary file's name
    // from.
    if (target.empty() || target.back() == '/') {
        *error = "Type the name of the file to write";
        return false;
    }
    struct stat t {
    }, v{};
    if (stat(target.c_str(), &t) == 0) {
        if (S_ISDIR(t.st_mode)) {
            *error = target + " is a folder";
            return false;
        }
        // stat follows symbolic links, and the device and inode pair identifies the file itself,
        // so a hard link or another spelling of the path is caught too.
        if (stat(viewed.c_str(), &v) == 0 && t.st_dev == v.st_dev && t.st_ino == v.st_ino) {
            *error = target + " is the file being viewed; it cannot be written over";
            return false;
        }
        // The final rename would put a plain file in the place of a device or pipe.
        if (!S_ISREG(t.st_mode)) {
            *error = target + " is not a plain file";
            return false;
        }
        *exists = true;
        return true;
    }
    // A target that stat cannot find is fine as long as its folder exists. Whether the folder can
    // be written to shows when Begin creates the temporary file.
    struct stat f {};
    if (stat(Folder(target).c_str(), &f) != 0 || !S_ISDIR(f.st_mode)) {
        *error = "The folder " + Folder(target) + " does not exist";
        return false;
    }
    return true;
}

SAVE_JOB::~SAVE_JOB() {
    if (Running()) Cancel();
}

// Resetting both to -1 makes a second call harmless.
void SAVE_JOB::Close() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    in_ = out_ = -1;
}

void SAVE_JOB::Fail(const std::string& why) {
    Close();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    message_ = why;
    state_ = SAVE_STATE::Failed;
}

bool SAVE_JOB::Begin(const std::string& source, unsigned long long start, unsigned long long length,
                     const std::string& target) {
    if (Running()) Cancel();
    state_ = SAVE_STATE::Running;
    message_.clear();
    start_ = start;
    length_ = length;
    done_ = 0;
    plainCopy_ = false;
    target_ = target;
    in_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_ < 0) {
        Fail("Could not open file for reading");
        return false;
    }
    // Beside the target, so that the rename stays within its file system.
    std::string pattern = Folder(target) + "/." + Name(target) + ".XXXXXX";
    // mkostemp writes the chosen name into the pattern: "/data/a.bin" starts as
    // "/data/.a.bin.XXXXXX". temporary_ is set after success, so a failure here leaves nothing to
    // unlink.
    out_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (out_ < 0) {
        Fail(std::string("Could not write in ") + Folder(target) + ": " + std::strerror(errno));
        return false;
    }
    temporary_ = pattern;
    // mkstemp makes the file for its owner only; a saved file gets the usual permissions.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    umask(mask);
    fchmod(out_, 0666 & ~mask);
    return true;
}

// Returns true when the job may go on, even if an interrupted call copied nothing, and false once
// Fail has been called. want must not be zero: a zero-length copy returns 0, which reads as the
// end of the file.
bool SAVE_JOB::CopyChunk(unsigned long long want) {
    off_t from = off_t(start_ + done_);
    if (!plainCopy_) {
        // The source offset is passed in, while the null lets out_ advance its own position. A
        // later switch to write() therefore continues right after the bytes already copied.
        const ssize_t n = copy_file_range(in_, &from, out_, nullptr, size_t(want), 0);
        if (n > 0) {
            done_ += (unsigned long long)n;
            return true;
        }
        if (n == 0) {
            Fail("The file ends before the selection does (it has changed)");
            return false;
        }
        if (errno == EINTR) return true;
        // These errors mean that this call cannot serve the pair of files, for instance across
        // file systems. The same chunk is then copied through the buffer, and so is the rest of
        // the job.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            Fail(std::string("Could not write ") + target_ + ": " + std::strerror(errno));
            return false;
        }
        plainCopy_ = true;
    }
    std::vector<char> buffer(static_cast<size_t>(want));
    const ssize_t n = ::pread(in_, buffer.data(), buffer.size(), from);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
        Fail(n == 0 ? "The file ends before the selection does (it has changed)"
                    : "Could not read the file");
        return false;
    }
    // write may take only part of the buffer. done_ moves after the whole piece is out, which
    // keeps it equal to the position in out_.
    for (ssize_t put = 0; put < n;) {
        const ssize_t w = ::write(out_, buffer.data() + put, size_t(n - put));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            Fail(std::string("Could not write ") + target_ + ": " + std::strerror(errno));
            return false;
        }
        put += w;
    }
    done_ += (unsigned long long)n;
    return true;
}

SAVE_STATE SAVE_JOB::Step() {
    if (!Running()) return state_;
    const auto begun = std::chrono::steady_clock::now();
    do {
        // A length of zero ends here without a copy, and an empty file is renamed into place.
        if (done_ >= length_) break;
        if (!CopyChunk(std::min(chunkBytes, length_ - done_))) return state_;
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() <
             sliceSeconds);
    if (done_ < length_) return state_;
    // close can report a delayed write error, so it is checked before the rename. Clearing out_
    // first keeps Fail from closing the same descriptor twice.
    const int out = out_;
    out_ = -1;
    if (::close(out) != 0) {
        Fail(std::string("Could not write ") + target_ + ": " + std::strerror(errno));
        return state_;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(std::string("Could not write ") + target_ + ": " + std::strerror(errno));
        return state_;
    }
    temporary_.clear();
    Close();
    state_ = SAVE_STATE::Done;
    return state_;
}

// Does nothing unless the job is running, so a finished save stays in place.
void SAVE_JOB::Cancel() {
    if (!Running()) return;
    Close();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    state_ = SAVE_STATE::Cancelled;
}
