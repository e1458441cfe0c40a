// A document's marks of bytes changed in place: what the window shows is kept after it paints,
// compared when the window looks at its file again (focus, the one-second check, Follow), and
// the bytes that changed are drawn tinted until the next key or for a few seconds. The same
// tint, in another colour, marks what differs from the document it is compared with.
#include "document.h"

#include "commands.h"

#include <algorithm>

namespace {

constexpr COLORREF kMarkColour = RGB(0xFF, 0xD8, 0x66);
// Rows of a text window whose bytes are kept, at most.
constexpr size_t kMostShown = 1 << 20;

} // namespace

// The file offsets the window shows: [start, start + length).
bool DocClient::ShownRange(unsigned long long* start, size_t* length) const {
    if (!view || view->fileError || mode == Mode::Bitmap) return false;
    const DISPLAY_SETTINGS& d = settings;
    if (mode == Mode::Text) {
        auto* text = const_cast<C_TEXT*>(static_cast<const C_TEXT*>(view));
        TEXT_FORMAT first{}, last{};
        if (!text->GetTxtInfo(d.topLine, &first, 0)) return false;
        DWORD row = d.topLine + std::max<DWORD>(d.visibleLines, 1) - 1;
        while (row > d.topLine && !text->GetTxtInfo(row, &last, 0))
            --row;
        if (row == d.topLine) last = first;
        *start = first.lineOffset;
        *length = size_t(std::min<unsigned long long>(
            kMostShown, (unsigned long long)last.lineOffset + last.lineLength - first.lineOffset));
        return true;
    }
    if (d.recordLength == 0) return false;
    *start = (unsigned long long)d.headerLength + d.topByte;
    *length = size_t(std::min<unsigned long long>(
        kMostShown, (unsigned long long)(d.visibleLines + 1) * d.recordLength));
    return true;
}

void DocClient::KeepShown() {
    unsigned long long start = 0;
    size_t length = 0;
    if (!MarkingChanges() || !ShownRange(&start, &length)) {
        shown.known = false;
        return;
    }
    // Kept again only when the window shows another part of the file; a change in place is
    // seen by the look at the file, not here.
    if (shown.known && shown.start == start && shown.bytes.size() == length) return;
    shown.known = ReadShown(path, start, length, &shown.bytes);
    shown.start = start;
}

void DocClient::LookForChanges() {
    // Only a file that is another state than at the last look can have changed bytes.
    if (!MarkingChanges() || !shown.known || !watch.SawChange()) return;
    std::string now;
    if (!ReadShown(path, shown.start, shown.bytes.size(), &now)) return;
    std::vector<DIFF_RANGE> found = ChangedRanges(shown.start, shown.bytes, now);
    shown.bytes = now;
    if (found.empty()) return;
    changed = std::move(found);
    InvalidateRect(hWnd, nullptr, TRUE);
    SetTimer(hWnd, kChangesTimer, kChangesMilliseconds, nullptr);
}

void DocClient::ClearChanges() {
    if (changed.empty()) return;
    changed.clear();
    KillTimer(hWnd, kChangesTimer);
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

unsigned long long DocClient::ChangedBytes() const {
    unsigned long long n = 0;
    for (const DIFF_RANGE& r : changed)
        n += r.length;
    return n;
}

void DocClient::DrawChanges(HDC hdc) {
    DrawByteMarks(hdc, changed, kMarkColour);
}
