// C_BINARY: the hex view's record model with every byte as eight binary digits.
#include "hex.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr WORD kBinaryStart = 12; // offset, two spaces

// The eight digits of every byte value, most significant bit first.
struct BitDigits {
    char of[256][8];
    BitDigits() {
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit)
                of[b][bit] = (b & (0x80 >> bit)) ? '1' : '0';
    }
};
const BitDigits kBits;
} // namespace

C_BINARY::C_BINARY(HWND hWindow, HFONT hFont, const char* path, DISPLAY_SETTINGS* displaySettings)
    : C_HEX(hWindow, hFont, path, displaySettings) {}

WORD C_BINARY::GetTotalLength(HWND /*hWindow*/) {
    return WORD(8 * std::min(WORD(settings->recordLength), maxBinaryRecord) + kBinaryStart);
}

WORD C_BINARY::GetRecordLength(HWND hWindow, WORD requestedLength) {
    if (requestedLength != 0) return std::min(requestedLength, maxBinaryRecord);
    RECT client{};
    GetClientRect(hWindow, &client);
    int length = (client.right / charWidth - kBinaryStart) / 8;
    return WORD(std::clamp<int>(length, 1, maxBinaryRecord));
}

void C_BINARY::FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) {
    const WORD total = WORD(length);
    WORD n = WORD(std::max<SHORT>(count, 0));
    n = std::min<WORD>(n, total > kBinaryStart ? WORD((total - kBinaryStart) / 8) : 0);
    // Expanded in place from the last byte back: byte i's digits start at 12 + 8i, right of
    // every byte not yet expanded, so no working copy of the record is needed.
    for (WORD i = n; i-- > 0;) {
        std::memcpy(buffer + kBinaryStart + 8 * i, kBits.of[buffer[i]], 8);
    }
    const WORD end = WORD(n ? kBinaryStart + 8 * n : 0);
    std::memset(buffer + end, ' ', total - end);
    if (n == 0) return;
    std::memset(buffer, ' ', kBinaryStart);
    char number[16];
    const DWORD offset =
        DWORD((unsigned long long)line * settings->recordLength + settings->topByte);
    FormatNumber(number, 10, offset, SHORT(settings->offsetRadix));
    std::memcpy(buffer, number, 10);
}

void C_BINARY::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    const DWORD record = settings->recordLength;
    if (DataLength() == 0 || record == 0) return;
    const DWORD column = settings->cursorByte % record;
    const DWORD row = (settings->cursorByte - settings->topByte) / record;
    HBRUSH brush = CreateSolidBrush(RGB(127, 0, 0));
    HGDIOBJ old = SelectObject(hDC, brush);
    InvertCells(hDC, long(kBinaryStart + 8 * column), 0, 8, long(settings->visibleLines) + 1);
    InvertCells(hDC, 0, long(std::min<DWORD>(row, 1u << 20)), WORD(settings->lineWidth), 1);
    SelectObject(hDC, old);
    DeleteObject(brush);
}
