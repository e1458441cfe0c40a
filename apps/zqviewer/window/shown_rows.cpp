// Reading back the bytes of the rows a byte view shows.
#include "shown_rows.h"

#include <algorithm>

namespace {

// Reads up to `want` bytes at `offset`; the count read.
size_t ReadAt(HFILE file, unsigned long long offset, unsigned char* to, size_t want) {
    // An offset of 2 GiB or more goes to _llseek as a LONG with the same 32 bits; one beyond 32
    // bits would lose its high part and land elsewhere in the file, so it reads nothing.
    if (offset > 0xFFFFFFFFull || _llseek(file, LONG(DWORD(offset)), 0) == HFILE_ERROR) return 0;
    size_t got = 0;
    // One _lread may return fewer bytes than asked, so it is repeated until the count is full; an
    // error or the end of the file keeps what was read so far.
    while (got < want) {
        const UINT n = _lread(file, to + got, UINT(std::min<size_t>(want - got, 32768)));
        if (n == UINT(HFILE_ERROR) || n == 0) break;
        got += n;
    }
    return got;
}

} // namespace

// The bytes and rows are emptied before any check, so a false return leaves none of an earlier
// call's behind; record and width are set only once the file is open.
bool ReadShownRows(C_HEX* view, Mode mode, const RECT& paint, ShownRows* out) {
    out->bytes.clear();
    out->rows.clear();
    const bool fixed = mode == Mode::Fixed;
    if (!view || view->fileError ||
        !(fixed || mode == Mode::Hex || mode == Mode::Dump || mode == Mode::Binary))
        return false;
    DISPLAY_SETTINGS& s = *view->settings;
    const int record = s.recordLength, width = WORD(s.lineWidth);
    const int ch = std::max<int>(1, view->charHeight);
    if (record <= 0 || width <= 0 || s.fileSize <= s.headerLength) return false;
    const int firstRow = std::max<int>(0, paint.top / ch);
    // The rectangle's bottom is exclusive: with rows 16 high, a bottom of 32 gives 31 / 16 = row
    // 1, not row 2.
    const int lastRow = std::min<int>((paint.bottom - 1) / ch, std::max<int>(s.visibleLines, 0));
    if (lastRow < firstRow) return false;
    HFILE file = _lopen(view->fileName, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) return false;
    const UINT kind = ZqFileKind(file);
    // ReadAt depends on seeking, so other kinds of file are refused. The handle has no owner
    // object: a return added between _lopen and the last line must close it.
    if (kind != ZQFILE_REGULAR && kind != ZQFILE_BLOCK) {
        _lclose(file);
        return false;
    }
    out->record = record;
    out->width = width;
    const unsigned long long data = (unsigned long long)s.fileSize;
    const unsigned long long top = (unsigned long long)s.headerLength + s.topByte;
    if (fixed) {
        // Each record shows a window of its bytes from the left column.
        const long long left = std::max<long long>(s.leftColumn, 0);
        // A record of 100 bytes from left column 30 in 80 cells shows 70 bytes; from column 100 on
        // it shows none, and the result is true with no rows.
        const int perRow = int(std::clamp<long long>(record - left, 0, width));
        for (int row = firstRow; row <= lastRow && perRow > 0; ++row) {
            const unsigned long long start = top + (unsigned long long)row * record + left;
            if (start >= data) break;
            const size_t at = out->bytes.size();
            const size_t want = size_t(std::min<unsigned long long>(perRow, data - start));
            out->bytes.resize(at + want);
            const size_t got = ReadAt(file, start, out->bytes.data() + at, want);
            // Cut back to what was read, so that the next row's `at`, taken from the size, follows
            // directly.
            out->bytes.resize(at + got);
            if (got == 0) break;
            out->rows.push_back({row, at, int(got)});
        }
    } else {
        // The byte modes' rows follow each other in the file: one read for all of them.
        const unsigned long long start = top + (unsigned long long)firstRow * record;
        // The test start < data also keeps the unsigned data - start from wrapping round.
        const unsigned long long want =
            start < data ? std::min<unsigned long long>(
                               (unsigned long long)(lastRow - firstRow + 1) * record, data - start)
                         : 0;
        out->bytes.resize(size_t(want));
        out->bytes.resize(ReadAt(file, start, out->bytes.data(), out->bytes.size()));
        for (int row = firstRow; row <= lastRow; ++row) {
            // With 16 bytes a line and 40 bytes read, the rows start at 0, 16 and 32 with 16, 16
            // and 8 bytes; the next, at 48, ends the loop.
            const size_t at = size_t(row - firstRow) * size_t(record);
            if (at >= out->bytes.size()) break;
            out->rows.push_back(
                {row, at, int(std::min<size_t>(size_t(record), out->bytes.size() - at))});
        }
    }
    _lclose(file);
    return true;
}
