// 32-bit numbers shown in and read from dialog items, in decimal and in hexadecimal, and a line
// of text painted into an item in a font of the caller's choice.
#include "zqtools.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every 32-bit value in decimal, with its sign, fits.
constexpr size_t kNumberBuffer = 16;

// The item's whole text. NOTE: a reader cut to a few characters would turn "4294967295" or
// "-2147483648", which the writers produce, into other numbers.
std::string ItemText(HWND hDlg, UINT itemId) {
    HWND item = GetDlgItem(hDlg, itemId);
    int length = item ? GetWindowTextLength(item) : 0;
    std::string text((size_t)(length > 0 ? length : 0) + 1, '\0');
    GetDlgItemText(hDlg, itemId, text.data(), (int)text.size());
    return text;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void SetDlgItemLong(HWND hDlg, UINT itemId, DWORD value, SHORT isSigned) {
    char buffer[kNumberBuffer];
    // The casts keep the value 32 bits wide where long is 64.
    if (isSigned)
        std::snprintf(buffer, sizeof buffer, "%li", (long)(LONG)value);
    else
        std::snprintf(buffer, sizeof buffer, "%lu", (unsigned long)value);
    SetDlgItemText(hDlg, itemId, buffer);
}

void SetDlgItemHLong(HWND hDlg, UINT itemId, DWORD value) {
    char buffer[kNumberBuffer];
    std::snprintf(buffer, sizeof buffer, "%lx", (unsigned long)value);
    SetDlgItemText(hDlg, itemId, buffer);
}

LONG GetDlgItemLong(HWND hDlg, UINT itemId) {
    std::string text = ItemText(hDlg, itemId);
    const char* p = text.c_str();
    while (IsSpace(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Unsigned and modulo 2^32, so that the unsigned texts of SetDlgItemLong come back with the
    // same bits.
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + (uint32_t)(*p - '0');
    if (negative) value = 0u - value;
    return (LONG)value;
}

DWORD GetDlgItemHLong(HWND hDlg, UINT itemId) {
    std::string text = ItemText(hDlg, itemId);
    // No blanks skipped and no "0x" taken: the text is what SetDlgItemHLong writes.
    DWORD value = 0;
    for (const char* p = text.c_str(); HexDigit(*p) >= 0; ++p)
        value = value * 16u + (DWORD)HexDigit(*p);
    return value;
}

SHORT SetTextWithFont(HWND hDlg, UINT itemId, const char* text, HFONT hFont) {
    HWND item = GetDlgItem(hDlg, itemId);
    // Without an item GetDC would hand out the screen's DC and the fill would land there.
    if (!item) return 0;
    RECT rect{0, 0, 0, 0};
    GetClientRect(item, &rect);
    HDC dc = GetDC(item);
    if (!dc) return 0;
    HGDIOBJ previous = SelectObject(dc, hFont);
    FillRect(dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (!text) text = "";
    DrawText(dc, text, (int)std::strlen(text), &rect, DT_SINGLELINE | DT_VCENTER);
    if (previous) SelectObject(dc, previous);
    return (SHORT)ReleaseDC(item, dc);
}
