// The filter's idle task: bounded steps over the text index's entries, the passing lines
// appended to the list file, the line map the view reads, and the restart after a change.
#include "navigate/filter_task.h"

#include "navigate/decoded_text.h"
#include "task_start.h"
#include "text_index_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// One step takes at most this many index entries and this many bytes of the file (one line
// more when a single line is longer), so that it stays well inside a slice.
constexpr DWORD kStepEntries = 4096;
constexpr size_t kStepBytes = 256 << 10;
// Bytes of the file kept just before the last line tested.
constexpr size_t kSample = 64;

bool ReadAll(int fd, void* buffer, size_t size, unsigned long long at, size_t* got) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += size_t(n);
    }
    *got = done;
    return true;
}

std::string Quote(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (shown.size() > 30) return "\"" + shown + "...\"";
        shown += c >= 0x20 && c != 0x7F ? char(c) : '?';
    }
    return "\"" + shown + "\"";
}

} // namespace

bool FILTER_SETUP::operator==(const FILTER_SETUP& o) const {
    if (any != o.any || invert != o.invert || patterns.size() != o.patterns.size()) return false;
    for (size_t k = 0; k < patterns.size(); ++k) {
        const FILTER_PATTERN &a = patterns[k], &b = o.patterns[k];
        if (a.text != b.text || a.regex != b.regex || a.ignoreCase != b.ignoreCase) return false;
    }
    return true;
}

std::string FILTER_SETUP::Describe() const {
    std::string s = invert ? "not " : "";
    if (patterns.size() > 1) s += any ? "any of " : "all of ";
    for (size_t k = 0; k < patterns.size(); ++k) {
        if (k) s += ", ";
        s += (patterns[k].regex ? "/" : "") + Quote(patterns[k].text);
    }
    return s;
}

bool ShownLineHolding(C_TEXT* view, unsigned long long offset, DWORD* line) {
    const DWORD n = view->ShownLines();
    DWORD lo = 0, hi = n;
    TEXT_FORMAT e{};
    while (lo < hi) {
        const DWORD mid = lo + (hi - lo) / 2;
        if (!view->GetTxtInfo(mid, &e, 0)) return false;
        if ((unsigned long long)e.lineOffset + e.lineLength <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    *line = lo;
    return lo < n && view->GetTxtInfo(lo, &e, 0) && e.lineOffset <= offset;
}

std::string ShownBytes(C_TEXT* view, unsigned long long start, const std::string& bytes) {
    std::string out;
    const unsigned long long end = start + bytes.size();
    DWORD line = 0;
    ShownLineHolding(view, start, &line);
    TEXT_FORMAT e{};
    for (; line < view->ShownLines() && view->GetTxtInfo(line, &e, 0); ++line) {
        const unsigned long long from = std::max<unsigned long long>(e.lineOffset, start);
        const unsigned long long to =
            std::min<unsigned long long>((unsigned long long)e.lineOffset + e.lineLength, end);
        if (e.lineOffset >= end) break;
        if (to > from) out.append(bytes, size_t(from - start), size_t(to - from));
    }
    return out;
}

C_FILTERTASK::C_FILTERTASK(C_OBJ* owner, HWND hWindow) {
    parent = owner;
    hWnd = hWindow;
}

C_FILTERTASK::~C_FILTERTASK() {
    if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
    if (posted_) DropQueuedStart(hWnd, this);
}

bool C_FILTERTASK::Registered() {
    C_DESK* desk = Desk();
    if (!desk) return false;
    for (const TASK_ENTRY& t : desk->tasks)
        if (t.obj == this) return true;
    return false;
}

void C_FILTERTASK::Post() {
    if (posted_ || Registered()) return;
    posted_ = PostMessage(hWnd, MSG_BEGIN_THREAD, 0, reinterpret_cast<LPARAM>(this)) != 0;
}

bool C_FILTERTASK::Start(C_TEXT* view, const FILTER_SETUP& setup, std::string* error) {
    if (setup.patterns.empty() || setup.patterns.size() > kFilterPatterns) {
        *error = "Give from 1 to " + std::to_string(kFilterPatterns) + " patterns";
        return false;
    }
    auto filter = std::make_unique<LINE_FILTER>(
        setup.patterns, setup.any ? LINE_FILTER::Combine::Any : LINE_FILTER::Combine::All,
        setup.invert);
    if (!filter->Error().empty()) {
        *error = filter->Error();
        return false;
    }
    C_DESK* desk = Desk();
    if (!Registered() && !posted_ && (!desk || desk->tasks[DESK_MAX_TASKS - 1].obj)) {
        *error = "Too many tasks running: try again when a window has finished reading";
        return false;
    }
    if (!list_.Claim()) {
        *error = "No file for the filter's lines can be made in the viewer's folder";
        return false;
    }
    filter_ = std::move(filter);
    setup_ = setup;
    view_ = view;
    list_.Keep(0);
    next_ = 0;
    visible_ = 0;
    testedEnd_ = 0;
    sampleEnd_ = 0;
    sample_.clear();
    seenSize_ = view->settings->fileSize;
    seenTime_ = view->settings->fileTime;
    header_ = view->settings->headerLength;
    // The cursor's line is the filter's to find now.
    view->locatingCursor = 0;
    PlaceCursorAt(view->settings->cursorByte);
    Post();
    return true;
}

void C_FILTERTASK::SetView(C_TEXT* view) {
    view_ = view;
    visible_ = 0; // a new view reads its index again; the lines show as it passes them
    if (!view) {
        if (C_DESK* desk = Desk()) desk->EndThread(this, 0);
        return;
    }
    view->locatingCursor = 0;
    Wake();
}

void C_FILTERTASK::PlaceCursorAt(DWORD byte) {
    placing_ = true;
    placeAt_ = byte;
}

bool C_FILTERTASK::Entry(DWORD shown, DWORD* entry) {
    if (shown >= visible_ || !list_.At(shown, entry)) return false;
    // Between a restart of the view's index and the next look, the list may name lines that
    // the index no longer holds.
    return !view_ || *entry < view_->settings->lineCount;
}

DWORD C_FILTERTASK::ShownLineOf(DWORD entry) {
    return std::min(list_.LowerBound(entry), visible_);
}

bool C_FILTERTASK::Finished() const {
    if (!view_) return true;
    return next_ >= view_->settings->lineCount &&
           TextIndexFinished(view_, const_cast<C_FILTERTASK*>(this)->Desk());
}

bool C_FILTERTASK::Running() const {
    return view_ && !Finished();
}

double C_FILTERTASK::Progress() const {
    if (!view_ || view_->settings->fileSize == 0) return 1.0;
    return std::min(1.0, double(testedEnd_) / double(view_->settings->fileSize));
}

void C_FILTERTASK::Wake() {
    if (!view_) return;
    if (view_->settings->fileSize != seenSize_ || view_->settings->fileTime != seenTime_) Restart();
    if (!Finished()) Post();
}

void C_FILTERTASK::Restart() {
    const DISPLAY_SETTINGS* s = view_->settings;
    // A file that only grew keeps the lines found before its last tested one (that line may
    // have grown too); any other change starts the list again.
    bool grew = s->fileSize >= seenSize_ && next_ > 0;
    if (grew && sampleEnd_ > 0) {
        grew = false;
        const int fd =
            sample_.empty() ? -1 : ::open(view_->fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            std::string now(sample_.size(), '\0');
            size_t got = 0;
            grew = ReadAll(fd, now.data(), now.size(), sampleEnd_ - sample_.size(), &got) &&
                   got == now.size() && now == sample_;
            ::close(fd);
        }
    }
    if (grew) {
        next_ -= 1;
        list_.Keep(list_.LowerBound(next_));
        testedEnd_ = sampleEnd_;
    } else {
        list_.Keep(0);
        next_ = 0;
        testedEnd_ = 0;
        sampleEnd_ = 0;
        sample_.clear();
    }
    // The index is read again from its start: the kept lines show as it passes them.
    visible_ = 0;
    seenSize_ = s->fileSize;
    seenTime_ = s->fileTime;
    PlaceCursorAt(s->cursorByte);
    if (onStep) onStep();
}

bool C_FILTERTASK::Step(int indexFd, int fileFd) {
    const DISPLAY_SETTINGS* s = view_->settings;
    // The lines before the header are not shown: none is tested until the index has found
    // where the header ends.
    if (s->headerLength != 0 && view_->nextLineStart <= s->headerLength) return false;
    if (next_ < s->headerLine) next_ = s->headerLine;
    if (next_ >= s->lineCount) return false;
    const DWORD want = std::min<DWORD>(s->lineCount - next_, kStepEntries);
    entries_.resize(want);
    size_t got = 0;
    if (!ReadAll(indexFd, entries_.data(), size_t(want) * sizeof(TEXT_FORMAT),
                 (unsigned long long)next_ * sizeof(TEXT_FORMAT), &got))
        return false;
    DWORD m = DWORD(got / sizeof(TEXT_FORMAT));
    if (m == 0) return false;
    const unsigned long long first = entries_[0].lineOffset;
    auto endOf = [&](DWORD k) {
        return (unsigned long long)entries_[k].lineOffset + entries_[k].lineLength;
    };
    DWORD take = 1;
    while (take < m && endOf(take) - first <= kStepBytes)
        ++take;
    m = take;
    const size_t span = size_t(endOf(m - 1) - first);
    block_.resize(std::max<size_t>(span, 1));
    size_t have = 0;
    if (!ReadAll(fileFd, block_.data(), span, first, &have)) return false;
    // A file cut under the index: only whole lines are tested; the restart follows.
    while (m > 0 && endOf(m - 1) - first > have)
        --m;
    if (m == 0) return false;
    const char* text = block_.data();
    const size_t region = size_t(endOf(m - 1) - first);
    auto lineEnd = [&](DWORD k) { return size_t(endOf(k) - first); };
    const WORD charset = setup_.patterns.empty() ? 0 : setup_.patterns[0].charset;
    if (const LINE_PATTERN* single = filter_->Single()) {
        // The lines without a match cost one pass of the search over the block; a regular
        // expression reads the block's text (decoded when its set is not UTF-8).
        DECODED_TEXT decoded;
        decoded.Decode(text, region, region, single->IsRegex() ? charset : 0, first);
        size_t pos = 0, start = 0, size = 0;
        DWORD k = 0;
        while (pos < region && decoded.Next(*single, pos, &start, &size)) {
            if (start >= region) break;
            while (k < m && lineEnd(k) <= start)
                ++k;
            if (k >= m) break;
            list_.Add(next_ + k);
            pos = lineEnd(k);
            ++k;
        }
    } else {
        for (DWORD k = 0; k < m; ++k) {
            const size_t at = size_t(entries_[k].lineOffset - first);
            size_t length = entries_[k].lineLength;
            if (length && text[at + length - 1] == '\n') --length;
            if (filter_->Passes(text + at, length, charset, entries_[k].lineOffset))
                list_.Add(next_ + k);
        }
    }
    next_ += m;
    testedEnd_ = first + region;
    sampleEnd_ = entries_[m - 1].lineOffset;
    const size_t lastAt = size_t(sampleEnd_ - first);
    const size_t keep = std::min<unsigned long long>(kSample, sampleEnd_);
    if (keep <= lastAt) {
        sample_.assign(text + lastAt - keep, keep);
    } else {
        // The bytes before a step's only line lie before its block.
        sample_.assign(keep, '\0');
        size_t read = 0;
        if (!ReadAll(fileFd, sample_.data(), keep, sampleEnd_ - keep, &read) || read != keep)
            sample_.clear();
    }
    return true;
}

void C_FILTERTASK::ProcessingFunction(WORD) {
    posted_ = false;
    C_DESK* desk = Desk();
    if (!view_ || !filter_) {
        if (desk) desk->EndThread(this, 0);
        return;
    }
    const DISPLAY_SETTINGS* s = view_->settings;
    if (s->fileSize != seenSize_ || s->fileTime != seenTime_) Restart();
    const DWORD before = visible_;
    const unsigned long long testedBefore = testedEnd_;
    bool worked = false;
    const int indexFd =
        view_->indexFileName[0] ? ::open(view_->indexFileName, O_RDONLY | O_CLOEXEC) : -1;
    const int fileFd = ::open(view_->fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (indexFd >= 0 && fileFd >= 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(sliceMicroseconds_);
        for (;;) {
            if (!Step(indexFd, fileFd)) break;
            worked = true;
            if (sliceMicroseconds_ == 0 || std::chrono::steady_clock::now() >= deadline) break;
            MSG waiting;
            if (PeekMessage(&waiting, 0, 0, 0, PM_NOREMOVE)) break;
        }
    }
    if (indexFd >= 0) ::close(indexFd);
    if (fileFd >= 0) ::close(fileFd);
    list_.Flush();
    // The lines listed before a restart show again as the index passes them.
    const DWORD lines = s->lineCount;
    while (visible_ < list_.Count()) {
        DWORD e = 0;
        if (!list_.At(visible_, &e) || e >= lines) break;
        ++visible_;
    }
    const bool finished = Finished();
    if (placing_ && (testedEnd_ > (unsigned long long)placeAt_ + s->headerLength || finished)) {
        placing_ = false;
        if (visible_ > 0) view_->SetByte(hWnd, placeAt_);
        view_->locatingCursor = 0;
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    if (visible_ != before) {
        // Rows that were blank may now show lines.
        if ((long long)before <= (long long)s->topLine + s->visibleLines)
            InvalidateRect(hWnd, nullptr, TRUE);
        view_->SetScrollBars(hWnd);
    }
    // Nothing more to test and nothing more to come: the task ends until a change wakes it.
    // While the index still runs, the task waits for its lines.
    if (!worked && finished && desk) desk->EndThread(this, 0);
    if ((visible_ != before || testedEnd_ != testedBefore || finished) && onStep) onStep();
}
