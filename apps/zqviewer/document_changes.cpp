// A document's marks of bytes changed in place: what the window shows is kept after it paints,
// compared when the window looks at its file again (focus, the one-second check, Follow), and
// the bytes that changed are drawn tinted until the next key or for a few seconds. The same
// tint, in another colour, marks what differs from the document it is compared with.
#include "document.h"

#include "commands.h"

#include <algorithm>

namespace {

// Drawn as D xnor P: a white cell takes the tint, dark text turns to its complement, so the
// characters stay readable; drawn twice it is gone, as the cursor's inversion is.
constexpr DWORD kMarkRop = 0x00A50065; // PDxn
constexpr COLORREF kMarkColour = RGB(0xFF, 0xD8, 0x66);
constexpr int kOffsetColumns = 12;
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

void DocClient::DrawByteMarks(HDC hdc, const std::vector<DIFF_RANGE>& ranges,
                              COLORREF colour) const {
    if (ranges.empty() || !view || view->fileError || mode == Mode::Bitmap) return;
    const auto* hex = static_cast<const C_HEX*>(view);
    const DISPLAY_SETTINGS& d = settings;
    const long long cw = std::max<int>(1, hex->charWidth), ch = std::max<int>(1, hex->charHeight);
    RECT client{};
    GetClientRect(hWnd, &client);
    const long long columns = client.right / cw + 1;
    const long long rows = (long long)d.visibleLines + 1;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(hdc, brush);
    auto band = [&](long long column, long long row, long long count) {
        if (column < 0) {
            count += column;
            column = 0;
        }
        count = std::min(count, columns - column);
        if (count > 0)
            PatBlt(hdc, int(column * cw), int(row * ch), int(count * cw), int(ch), kMarkRop);
    };
    for (const DIFF_RANGE& r : ranges) {
        const unsigned long long start = r.offset, end = r.offset + r.length;
        if (mode == Mode::Text) {
            auto* text = static_cast<C_TEXT*>(view);
            for (long long row = 0; row < rows; ++row) {
                TEXT_FORMAT e{};
                if (!text->GetTxtInfo(DWORD(d.topLine + row), &e, 0) || e.lineLength == 0) break;
                const unsigned long long lo = std::max<unsigned long long>(start, e.lineOffset);
                const unsigned long long hi = std::min<unsigned long long>(
                    end, (unsigned long long)e.lineOffset + e.lineLength);
                if (lo < hi)
                    band((long long)(lo - e.lineOffset) - d.leftColumn, row, (long long)(hi - lo));
            }
            continue;
        }
        const long long R = d.recordLength;
        if (R <= 0 || end <= d.headerLength) continue;
        const long long s =
            (long long)(std::max<unsigned long long>(start, d.headerLength) - d.headerLength);
        const long long e = (long long)(end - d.headerLength);
        for (long long row = 0; row < rows; ++row) {
            const long long rowStart = (long long)d.topByte + row * R;
            const long long a = std::max(s, rowStart) - rowStart;
            const long long b = std::min(e, rowStart + R) - rowStart;
            if (a >= b) continue;
            switch (mode) {
            case Mode::Hex:
                band(kOffsetColumns + 3 * a, row, 3 * (b - a) - 1);
                band(3 * R + 13 + a, row, b - a);
                break;
            case Mode::Dump:
                band(kOffsetColumns + a, row, b - a);
                break;
            case Mode::Binary:
                band(kOffsetColumns + 8 * a, row, 8 * (b - a));
                break;
            case Mode::Fixed:
                band(a - d.leftColumn, row, b - a);
                break;
            default: // user records: their fields' columns are no simple function of the bytes
                break;
            }
        }
    }
    SelectObject(hdc, old);
    DeleteObject(brush);
}
