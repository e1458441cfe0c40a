// C_BMP: scrolling the picture by one pixel, by ten, and by jumps, and the scroll-bar positions.
// The offsets range over 0 .. picture size - client size; the size is the last paint's.
#include "zqgrfx.h"

#include <algorithm>

namespace {

// Sizes are kept in 64 bits so that sums with an offset cannot wrap and a client larger than the
// picture gives a negative difference, not a huge unsigned one.
struct Client {
    long long right, bottom;
};

// The rectangle starts zeroed, so a failed GetClientRect counts as an empty client area.
Client ClientSize(HWND hWindow) {
    RECT rect = {0, 0, 0, 0};
    GetClientRect(hWindow, &rect);
    return {rect.right, rect.bottom};
}

// Shifts the pixels already on screen and leaves only the uncovered strip to be painted. The signs
// are opposite to the offset's change: a growing offset moves the picture up or left, so callers
// pass a negative distance.
void Scroll(HWND hWindow, long long dx, long long dy) {
    ScrollWindow(hWindow, int(dx), int(dy), nullptr, nullptr);
}

// The horizontal offset is a 16-bit field: a picture wider than that scrolls to its limit.
WORD ToColumn(long long value) {
    // Without the clamp an offset of 69200 would wrap to 3664; here it becomes 65535.
    return WORD(std::clamp<long long>(value, 0, 0xFFFF));
}

// Position on the scroll bar's 0..10000 scale of an offset within its range.
int BarPosition(double offset, double range) {
    // An empty range gives 0 and avoids a division by zero. Otherwise offset 150 in a range of 300
    // gives 5000.
    if (!(range > 0)) return 0;
    return int(std::clamp(offset / range, 0.0, 1.0) * 10000);
}

// The offset at a fraction of its range, truncated toward zero.
long long AtFraction(long long range, double fraction) {
    // A picture smaller than the client has a negative range and stays at offset 0.
    if (range <= 0 || !(fraction > 0)) return 0;
    return static_cast<long long>(range * std::min(fraction, 1.0));
}

} // namespace

void C_BMP::Up(HWND hWindow) {
    if (!settings || settings->currentLine == 0) return;
    --settings->currentLine;
    Scroll(hWindow, 0, 1);
}

void C_BMP::Down(HWND hWindow) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    // With 500 lines and a client 200 high, the last step goes from 299 to 300; at 300 the bottom
    // edge is in view.
    if (ClientSize(hWindow).bottom + s.currentLine >= s.lineCount) return;
    ++s.currentLine;
    Scroll(hWindow, 0, -1);
}

void C_BMP::Left(HWND hWindow) {
    if (!settings || settings->currentColumn == 0) return;
    --settings->currentColumn;
    Scroll(hWindow, 1, 0);
}

void C_BMP::Right(HWND hWindow) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    // The second test keeps the 16-bit offset from wrapping to 0 on the increment.
    if (s.currentColumn + ClientSize(hWindow).right >= s.leftColumn || s.currentColumn == 0xFFFF)
        return;
    ++s.currentColumn;
    Scroll(hWindow, -1, 0);
}

void C_BMP::PageUp(HWND hWindow, SHORT /*count*/) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    if (s.currentLine > 10) {
        s.currentLine -= 10;
        Scroll(hWindow, 0, 10);
    } else {
        // The remaining offset is the distance to scroll, so it must be used before it is cleared.
        Scroll(hWindow, 0, s.currentLine);
        s.currentLine = 0;
    }
}

void C_BMP::PageDown(HWND hWindow, SHORT /*count*/) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    const long long shown = ClientSize(hWindow).bottom + s.currentLine;
    if (shown >= s.lineCount) return;
    // The last jump is cut to what is left: 500 lines, client 200, offset 295 gives a step of 5
    // and ends at 300.
    const long long step = shown + 10 <= s.lineCount ? 10 : s.lineCount - shown;
    s.currentLine += DWORD(step);
    Scroll(hWindow, 0, -step);
}

void C_BMP::TabLeft(HWND hWindow, SHORT /*count*/) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    if (s.currentColumn > 10) {
        s.currentColumn -= 10;
        Scroll(hWindow, 10, 0);
    } else {
        Scroll(hWindow, s.currentColumn, 0);
        s.currentColumn = 0;
    }
}

void C_BMP::TabRight(HWND hWindow, SHORT /*count*/) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    const long long shown = ClientSize(hWindow).right + s.currentColumn;
    if (shown >= s.leftColumn) return;
    long long step = shown + 10 <= s.leftColumn ? 10 : s.leftColumn - shown;
    // Also stops at the 16-bit limit: from 65530 a step of 10 becomes 5, and at 65535 nothing
    // moves.
    step = std::min<long long>(step, 0xFFFF - s.currentColumn);
    if (step == 0) return;
    s.currentColumn = WORD(s.currentColumn + step);
    Scroll(hWindow, -step, 0);
}

void C_BMP::Home(HWND hWindow) {
    if (!settings) return;
    settings->currentLine = 0;
    // The jump can be any distance, so the whole client area is repainted instead of scrolled,
    // without erasing the background.
    InvalidateRgn(hWindow, 0, FALSE);
}

void C_BMP::End(HWND hWindow) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    const long long bottom = ClientSize(hWindow).bottom;
    // A picture that fits keeps its offset; the subtraction below would otherwise go negative.
    if (bottom >= s.lineCount) return;
    s.currentLine = DWORD(s.lineCount - bottom);
    InvalidateRgn(hWindow, 0, FALSE);
}

void C_BMP::BegOfRecord(HWND hWindow) {
    if (!settings || settings->currentColumn == 0) return;
    settings->currentColumn = 0;
    InvalidateRgn(hWindow, 0, FALSE);
}

void C_BMP::EndOfRecord(HWND hWindow) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    const long long right = ClientSize(hWindow).right;
    if (right >= s.leftColumn) return;
    s.currentColumn = ToColumn(s.leftColumn - right);
    InvalidateRgn(hWindow, 0, FALSE);
}

void C_BMP::SetRecord(HWND hWindow, double fraction) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    // With 500 lines, a client 200 high and a fraction of 0.5, the range is 300 and the offset
    // 150.
    s.currentLine = DWORD(AtFraction(s.lineCount - ClientSize(hWindow).bottom, fraction));
    InvalidateRgn(hWindow, 0, TRUE);
}

void C_BMP::SetColumn(HWND hWindow, double fraction) {
    if (!settings) return;
    DISPLAY_SETTINGS& s = *settings;
    s.currentColumn = ToColumn(AtFraction(s.leftColumn - ClientSize(hWindow).right, fraction));
    InvalidateRgn(hWindow, 0, TRUE);
}

void C_BMP::SetScrollBars(HWND hWindow) {
    if (!settings) return;
    const DISPLAY_SETTINGS& s = *settings;
    const Client client = ClientSize(hWindow);
    const double height = double(s.lineCount), width = double(s.leftColumn);
    // The divisor is the scrollable range, so the largest offset maps to 10000. A picture that
    // fits uses its full height instead, which keeps the divisor positive unless the picture is
    // empty.
    const double rows = client.bottom < s.lineCount ? height - client.bottom : height;
    const double columns = client.right < s.leftColumn ? width - client.right : width;
    SetScrollPos(hWindow, SB_VERT, BarPosition(s.currentLine, rows), TRUE);
    SetScrollPos(hWindow, SB_HORZ, BarPosition(s.currentColumn, columns), TRUE);
}
