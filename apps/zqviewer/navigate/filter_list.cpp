// The filter's list file: claimed as the index files are, appended in pages, read a page at a
// time through a small cache.
#include "navigate/filter_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Keeps a growing list of DWORD entries in a temporary file beside the program, with its newest
// part in memory. Claim creates the file and must succeed before Flush can write. Add collects
// entries in pending_, and Flush appends them after the written_ entries already in the file. At
// reads from either part, going through one cached page for the file, and LowerBound searches by
// way of At. Keep cuts the list back so that it can be filled again from there.
constexpr DWORD kPage = 1024;         // entries read at once
constexpr size_t kAppendPage = 16384; // entries buffered before a write
constexpr unsigned kMaxCandidates = 65000;

// Lowest byte first: 0x01020304 starts 04 03 02 01. The value is widened to 64 bits so that the
// shift stays defined even for an entrySize above four.
void Encode(DWORD value, unsigned char* out) {
    const uint64_t v = value;
    for (size_t k = 0; k < FILTER_LIST::entrySize; ++k)
        out[k] = (unsigned char)(v >> (8 * k));
}

DWORD Decode(const unsigned char* in) {
    uint64_t v = 0;
    for (size_t k = 0; k < FILTER_LIST::entrySize; ++k)
        v |= uint64_t(in[k]) << (8 * k);
    return DWORD(v);
}

} // namespace

// Entries still pending are dropped, as the file goes away with the list.
FILTER_LIST::~FILTER_LIST() {
    if (name_.empty()) return;
    OFSTRUCT of;
    OpenFile(name_.c_str(), &of, OF_DELETE);
}

// Does nothing once a file is held, so it may be called again. Otherwise it tries 00000000.tmp,
// 00000001.tmp and so on in the program's folder until one can be created.
bool FILTER_LIST::Claim() {
    if (!name_.empty()) return true;
    char program[512];
    const int n = GetModuleFileName(0, program, int(sizeof program));
    if (n <= 0 || n >= int(sizeof program)) return false;
    std::string folder(program, size_t(n));
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder.find('\\') != std::string::npos) return false;
    folder.resize(slash + 1);
    for (unsigned j = 0; j < kMaxCandidates; ++j) {
        char leaf[16];
        std::snprintf(leaf, sizeof leaf, "%08u.tmp", j);
        const std::string candidate = folder + leaf;
        if (ZqCreateOwnedFile(candidate.c_str())) {
            name_ = candidate;
            return true;
        }
        // Only a name already taken is worth another try; an error such as a folder without write
        // access would meet the next names too.
        if (errno != EEXIST) break;
    }
    return false;
}

// Cuts the list to its first `count` entries. Pending entries go even when `count` would cover
// them: with 100 written and 20 pending, Keep(110) leaves 100. The counters are reset before the
// file is touched, so they hold even when this returns false.
bool FILTER_LIST::Keep(DWORD count) {
    pending_.clear();
    // The cached page may hold entries past the cut, whose places later writes fill with others.
    page_.clear();
    failed_ = false;
    if (count > written_) count = written_;
    written_ = count;
    if (name_.empty()) return false;
    const int fd = ::open(name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, off_t(count) * off_t(entrySize)) == 0;
    ::close(fd);
    return ok;
}

void FILTER_LIST::Add(DWORD entry) {
    pending_.push_back(entry);
    // The result can be ignored here: a failed write keeps the entries and sets failed_, and the
    // next Add tries again.
    if (pending_.size() >= kAppendPage) Flush();
}

bool FILTER_LIST::Flush() {
    if (pending_.empty()) return !failed_;
    if (name_.empty()) return false;
    std::vector<unsigned char> bytes(pending_.size() * entrySize);
    for (size_t k = 0; k < pending_.size(); ++k)
        Encode(pending_[k], &bytes[k * entrySize]);
    const int fd = ::open(name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        // The place comes from written_, not from a file position, so a retry after a partial
        // write covers the same bytes again.
        const off_t at = off_t(written_) * off_t(entrySize);
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + done);
            if (w < 0 && errno == EINTR) continue;
            // A short write goes round the loop for the rest; a write of nothing counts as
            // failure, or the loop might never end.
            ok = w > 0;
            if (ok) done += size_t(w);
        }
        ::close(fd);
    }
    if (!ok) {
        // The entries stay buffered, so no passing line is lost; the next Flush tries again.
        failed_ = true;
        return false;
    }
    // Moved on only after the last byte is written, so At never looks in the file for an entry
    // that is not fully there.
    written_ += DWORD(pending_.size());
    pending_.clear();
    failed_ = false;
    return true;
}

bool FILTER_LIST::At(DWORD i, DWORD* entry) {
    if (i >= Count()) return false;
    if (i >= written_) {
        *entry = pending_[i - written_];
        return true;
    }
    // The first test keeps the unsigned subtraction from wrapping for an entry before the page.
    if (i >= pageFirst_ && i - pageFirst_ < page_.size()) {
        *entry = page_[i - pageFirst_];
        return true;
    }
    const int fd = ::open(name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // The page around i, so that a window's rows and the lines just above them are read once.
    const DWORD first = i >= kPage / 4 ? i - kPage / 4 : 0;
    // Cut at the end of the written part: for entry 990 of 1000, first is 734 and 266 entries are
    // read.
    const DWORD count = std::min<DWORD>(kPage, written_ - first);
    std::vector<unsigned char> bytes(size_t(count) * entrySize);
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), off_t(first) * off_t(entrySize));
    ::close(fd);
    // A short read will do as long as it reaches entry i; the page then holds just the whole
    // entries that arrived.
    if (got < 0 || size_t(got) < (i - first + 1) * entrySize) return false;
    page_.resize(size_t(got) / entrySize);
    for (size_t k = 0; k < page_.size(); ++k)
        page_[k] = Decode(&bytes[k * entrySize]);
    pageFirst_ = first;
    *entry = page_[i - first];
    return true;
}

// The index of the first entry not below `entry`, or Count() when there is none: in 10, 20, 30,
// asking for 20 gives 1, 25 gives 2 and 31 gives 3. The entries must have been added in ascending
// order.
DWORD FILTER_LIST::LowerBound(DWORD entry) {
    DWORD lo = 0, hi = Count();
    while (lo < hi) {
        const DWORD mid = lo + (hi - lo) / 2;
        DWORD e = 0;
        if (!At(mid, &e)) return hi; // unreadable: treat what follows as not there
        if (e < entry)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
