// C_HEX: construction, the file check, the record model and the hex line layout.
#include "hex.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Bytes of the hex line (4R + 13) that hold the offset, its two spaces, and the separator.
constexpr WORD kOffsetColumns = 12;

} // namespace

C_HEX::C_HEX(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings)
    : C_DISPLAY(hWindow, path, displaySettings), charWidth(1), charHeight(1) {
    HFILE hFile = OpenViewedFile();
    if (hFile == HFILE_ERROR) {
        fileError = 1;
    } else {
        settings->fileSize = ZqFileLength(hFile);
        settings->fileTime = ZqFileDosTime(hFile);
        _lclose(hFile);
    }

    TEXTMETRIC tm{};
    HDC hDC = GetDC(hWindow);
    HGDIOBJ oldFont = SelectObject(hDC, hFont);
    GetTextMetrics(hDC, &tm);
    SelectObject(hDC, oldFont);
    ReleaseDC(hWindow, hDC);
    // NOTE: every column and row computation divides by these; a font (or a window) that
    // yields no metrics must not turn the first paint into a division by zero.
    charHeight = static_cast<WORD>(std::max(1, tm.tmHeight));
    charWidth = static_cast<WORD>(std::max(1, tm.tmAveCharWidth));
}

C_HEX::~C_HEX() = default;

HFILE C_HEX::OpenViewedFile() {
    HFILE hFile = _lopen(fileName, OF_READ | OF_SHARE_DENY_NONE);
    if (hFile == HFILE_ERROR) return HFILE_ERROR;
    const UINT kind = ZqFileKind(hFile);
    if (kind == ZQFILE_REGULAR || kind == ZQFILE_BLOCK) return hFile;
    _lclose(hFile);
    return HFILE_ERROR;
}

bool C_HEX::LookAtFile(DWORD* length, DWORD* time, bool* changed) {
    HFILE hFile = OpenViewedFile();
    if (hFile == HFILE_ERROR) {
        fileError = 1;
        InvalidateRgn(hWnd, 0, TRUE);
        return false;
    }
    *time = ZqFileDosTime(hFile);
    *length = ZqFileLength(hFile);
    *changed = *length != settings->fileSize || std::memcmp(time, &settings->fileTime, 4) != 0 ||
               fileError;
    _lclose(hFile);
    fileError = 0;
    return true;
}

void C_HEX::Reestablish() {
    DWORD length, time;
    bool changed;
    if (!LookAtFile(&length, &time, &changed) || !changed) return;
    settings->fileTime = time;
    settings->fileSize = length;
    InvalidateRgn(hWnd, 0, TRUE);
}

void C_HEX::EndOfRecord(HWND /*hWindow*/) {}

void C_HEX::BegOfRecord(HWND /*hWindow*/) {}

void C_HEX::HaveFocus() {}

DWORD C_HEX::DataLength() const {
    return settings->fileSize > settings->headerLength ? settings->fileSize - settings->headerLength
                                                       : 0;
}

void C_HEX::StoreCursor(long long position) {
    settings->cursorByte = static_cast<DWORD>(std::clamp<long long>(position, 0, 0xFFFFFFFFLL));
}

namespace {

// Every row's offset: digits by hand, as the C formatter lays out "%0*lx" and "%0*lu" (at
// least one digit, zeros in front up to the width). A negative width, which pads on the
// right, and widths beyond any offset's take the formatter itself. Kept out of line so that
// FormatNumber, called for every byte of a row, stays small enough to be inlined.
[[gnu::noinline]] WORD FormatWide(char* text, SHORT width, DWORD value, SHORT radix) {
    if (width >= 0 && width <= 20) {
        char digits[12];
        int n = 0;
        unsigned long v = value;
        if (radix == 16) {
            do {
                digits[n++] = kHexDigits[v & 15];
                v >>= 4;
            } while (v);
        } else {
            do {
                digits[n++] = char('0' + v % 10);
                v /= 10;
            } while (v);
        }
        const int zeros = std::max(0, width - n);
        std::memset(text, '0', size_t(zeros));
        for (int i = 0; i < n; ++i)
            text[zeros + i] = digits[n - 1 - i];
        text[zeros + n] = 0;
        return static_cast<WORD>(zeros + n);
    }
    int n = radix == 16 ? std::sprintf(text, "%0*lx", width, static_cast<unsigned long>(value))
                        : std::sprintf(text, "%0*lu", width, static_cast<unsigned long>(value));
    return static_cast<WORD>(std::max(n, 0));
}

} // namespace

WORD C_HEX::FormatNumber(char* text, SHORT width, DWORD value, SHORT radix) {
    // The byte columns ask for two hex digits of one byte on every row; that case skips
    // the general formatter.
    if (width == 2 && radix == 16 && value < 256) {
        text[0] = kHexDigits[value >> 4];
        text[1] = kHexDigits[value & 15];
        text[2] = 0;
        return 2;
    }
    return FormatWide(text, width, value, radix);
}

namespace {

// What masking makes of each byte value, for masking off (only NUL) and on (every byte that
// is not printable ASCII): a look-up instead of a branch, which random bytes would make
// unpredictable.
struct MaskTables {
    unsigned char shown[2][256];
    MaskTables() {
        for (int b = 0; b < 256; ++b) {
            shown[0][b] = b == 0x00 ? 0xFA : (unsigned char)b;
            shown[1][b] = b < 0x20 || b > 0x7E ? 0xFA : (unsigned char)b;
        }
    }
};
const MaskTables kMask;

// Byte moves and fills of a line's few dozen bytes: short loops, cheaper than a library
// call each. Copies from the end, so that a move to the right over itself is safe.
void MoveRight(unsigned char* to, const unsigned char* from, size_t n) {
    while (n > 0) {
        --n;
        to[n] = from[n];
    }
}

void Fill(unsigned char* to, size_t n) {
    const uint64_t spaces = 0x2020202020202020ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        std::memcpy(to + i, &spaces, 8);
    for (; i < n; ++i)
        to[i] = ' ';
}

} // namespace

void C_HEX::MaskLine(SHORT mode, unsigned char* text, SHORT length) {
    const unsigned char* shown = kMask.shown[mode ? 1 : 0];
    for (SHORT i = 0; i < length; ++i)
        text[i] = shown[text[i]];
}

void C_HEX::FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) {
    const WORD total = static_cast<WORD>(length);
    const WORD record = settings->recordLength;
    if (record > total) {
        std::memset(buffer, ' ', total);
        return;
    }
    const WORD chars = static_cast<WORD>(total - record); // first column of the characters
    WORD n = static_cast<WORD>(std::max<SHORT>(count, 0));
    n = std::min(n, record);

    MoveRight(buffer + chars, buffer, n);
    Fill(buffer, chars);
    Fill(buffer + chars + n, size_t(total - chars - n));
    if (n == 0) return;

    char number[16];
    const DWORD offset =
        static_cast<DWORD>(static_cast<unsigned long long>(line) * record + settings->topByte);
    FormatNumber(number, 10, offset, static_cast<SHORT>(settings->offsetRadix));
    std::memcpy(buffer, number, std::min<WORD>(10, chars));
    // The digits must stay left of the character part even for a line that a descendant
    // made shorter than 4R + 13.
    for (WORD i = 0; i < n && kOffsetColumns + 3u * i + 1 < chars; ++i) {
        FormatNumber(number, 2, buffer[chars + i], 16);
        buffer[kOffsetColumns + 3 * i] = static_cast<unsigned char>(number[0]);
        buffer[kOffsetColumns + 3 * i + 1] = static_cast<unsigned char>(number[1]);
    }
    MaskLine(static_cast<SHORT>(settings->maskMode), buffer + chars, static_cast<SHORT>(n));
}

WORD C_HEX::GetRecordLength(HWND hWindow, WORD requestedLength) {
    if (requestedLength != 0) return std::min(requestedLength, maxHexRecord);
    RECT client{};
    GetClientRect(hWindow, &client);
    int columns = client.right / charWidth;
    int length = columns >= 17 ? (columns - 13) / 4 : 1;
    return static_cast<WORD>(std::min<int>(length, maxHexRecord));
}

WORD C_HEX::GetRecord(unsigned char* buffer, HFILE hFile) {
    UINT read = _lread(hFile, buffer, settings->recordLength);
    return read == static_cast<UINT>(HFILE_ERROR) ? 0 : read;
}

WORD C_HEX::GetTotalLength(HWND /*hWindow*/) {
    return static_cast<WORD>(4 * std::min(WORD(settings->recordLength), maxHexRecord) + 13);
}

WORD C_HEX::GetStartingLine(tagRECT* paint) {
    return static_cast<WORD>(static_cast<WORD>(paint->top) / charHeight);
}

SHORT C_HEX::GetNumberLines(HWND hWindow, tagRECT* rect) {
    // 16-bit unsigned arithmetic throughout, as the row model was defined on it.
    const WORD h = charHeight;
    RECT client{};
    GetClientRect(hWindow, &client);
    const WORD top = static_cast<WORD>(rect->top);
    const WORD bottom = static_cast<WORD>(rect->bottom);
    WORD span = static_cast<WORD>(bottom - top + top % h);
    if (bottom % h != 0) span = static_cast<WORD>(span + h - bottom % h);
    WORD n = static_cast<WORD>(span / h);
    const WORD lastRowEnd = static_cast<WORD>((static_cast<WORD>(client.bottom) / h) * h);
    if (static_cast<WORD>(n * h + top) > lastRowEnd) n = static_cast<WORD>(n - 1);
    const SHORT rows = static_cast<SHORT>(n);
    return rows > 0 ? rows : 1;
}
