// C_DUMP: the hex view's record model with the bytes shown as characters only.
#include "hex.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr WORD kDumpChars = 12; // offset, two spaces
}

C_DUMP::C_DUMP(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings)
    : C_HEX(hWindow, hFont, path, displaySettings) {}

// One line is the offset area plus one character per byte, so a 16-byte record takes 28 cells.
WORD C_DUMP::GetTotalLength(HWND /*hWindow*/) {
    return WORD(std::min(WORD(settings->recordLength), maxDumpRecord) + kDumpChars);
}

// A nonzero request wins, up to the cap. Otherwise the length is what the client width holds: 100
// characters leave 88 for data, and a window too narrow for any still gives 1, so later divisions
// by the record length work.
WORD C_DUMP::GetRecordLength(HWND hWindow, WORD requestedLength) {
    if (requestedLength != 0) return std::min(requestedLength, maxDumpRecord);
    RECT client{};
    GetClientRect(hWindow, &client);
    int length = client.right / charWidth - kDumpChars;
    return WORD(std::clamp<int>(length, 1, maxDumpRecord));
}

void C_DUMP::FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) {
    const WORD total = WORD(length);
    const WORD record = settings->recordLength;
    // Keeps the subtraction below from wrapping when the record is longer than the line.
    if (total < kDumpChars || record > total) {
        std::memset(buffer, ' ', total);
        return;
    }
    const WORD chars = WORD(total - record);
    const WORD n = std::min<WORD>(WORD(std::max<SHORT>(count, 0)), record);
    // The raw bytes arrive at the buffer's start, so they must move right before the offset area
    // is blanked over them. Source and target overlap once n exceeds the shift, hence memmove.
    std::memmove(buffer + chars, buffer, n);
    std::memset(buffer, ' ', chars);
    std::memset(buffer + chars + n, ' ', total - chars - n);
    if (n == 0) return;
    char number[16];
    const DWORD offset = DWORD((unsigned long long)line * record + settings->topByte);
    FormatNumber(number, 10, offset, SHORT(settings->offsetRadix));
    std::memcpy(buffer, number, 10);
    MaskLine(SHORT(settings->maskMode), buffer + chars, SHORT(n));
}

void C_DUMP::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    const DWORD record = settings->recordLength;
    if (DataLength() == 0 || record == 0) return;
    const DWORD column = settings->cursorByte % record;
    // A cursor above the top row wraps to a huge unsigned row, which the limit of 1048576 below
    // keeps within a long.
    const DWORD row = (settings->cursorByte - settings->topByte) / record;
    HBRUSH brush = CreateSolidBrush(RGB(127, 0, 0));
    HGDIOBJ old = SelectObject(hDC, brush);
    InvertCells(hDC, long(kDumpChars + column), 0, 1, long(settings->visibleLines) + 1);
    InvertCells(hDC, 0, long(std::min<DWORD>(row, 1u << 20)), WORD(settings->lineWidth), 1);
    SelectObject(hDC, old);
    DeleteObject(brush);
}
