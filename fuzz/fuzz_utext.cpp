// Fuzz target for the Unicode text view's cursor: the input's first byte chooses the character
// set, the tab width and the window's width, the next eight bytes are moves (one of the view's
// cursor operations each), the rest is the file. The file is indexed and painted, and after
// every move the cursor must stand on the first byte of a character of the line it is on, in
// the cell the line's layout gives that character, and the window's rows must lay out.
#include "desk.h"
#include "harness.h"
#include "zqview.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborting ends the process on the spot, so the input that broke a rule is the one being run.
// Unlike assert it stays active in builds that define NDEBUG.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Proc paints through this pointer. It is set only while the view of the current input lives; when
// null, WM_PAINT goes to DefWindowProc, which covers paints before the view is built and after it
// is gone.
C_DISPLAY* g_view = nullptr;
HFONT g_font = 0;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_font);
        g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The static initializer runs once per process, and the desk is kept for all later inputs. Call
// this before CreateWindow and before g_font is used, since it registers the window class and
// fetches the font.
C_DESK* Desk() {
    static C_DESK* desk = [] {
        zqh::Init("zqfuzz", 640, 240);
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = zqh::AppInstance();
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ZqFuzzUText";
        RegisterClass(&wc);
        g_font = HFONT(GetStockObject(OEM_FIXED_FONT));
        return new C_DESK(1, zqh::AppInstance(), 0, 1);
    }();
    return desk;
}

// UpdateWindow sends WM_PAINT at once instead of queuing it, so Display has run by the time
// CheckCursor looks at the view.
void Paint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// The cursor on the first byte of a unit of its line, in that unit's cell.
void CheckCursor(C_UTEXT& view, const DISPLAY_SETTINGS& s) {
    // Printed before the checks, so the last line of a trace shows the state that failed.
    if (std::getenv("ZQ_FUZZ_TRACE"))
        std::fprintf(stderr, "line %u/%u column %u byte %u cell %d\n", unsigned(s.currentLine),
                     unsigned(s.lineCount), unsigned(s.currentColumn), unsigned(s.cursorByte),
                     int(view.cursorCell));
    // With no lines, the test currentLine < lineCount below could not hold.
    if (s.lineCount == 0) return;
    Check(s.currentLine < s.lineCount);
    TEXT_FORMAT entry;
    Check(view.GetTxtInfo(s.currentLine, &entry, 0) != 0);
    const DWORD lineOffset = entry.lineOffset, length = entry.lineLength;
    TEXT_LINE_LAYOUT layout;
    Check(view.LayOutLine(s.currentLine, &layout));
    if (layout.units.empty()) return;
    // cursorByte leaves out the header while lineOffset counts from the start of the file. With a
    // header of 3, cursorByte 7 and a line at offset 8, at is 10 and the column must be 2. The sum
    // is 64-bit so that it cannot wrap.
    const unsigned long long at = (unsigned long long)s.cursorByte + s.headerLength;
    // The order matters: the unsigned subtraction would wrap if at lay before the line.
    Check(at >= lineOffset && at - lineOffset == s.currentColumn);
    Check(s.currentColumn < length || length == 0);
    const int k = layout.UnitAtColumn(s.currentColumn);
    Check(k >= 0);
    const TEXT_UNIT& u = layout.units[size_t(k)];
    // A column inside a multi-byte character may still find its unit, so equality is what proves
    // that the cursor is on the first byte.
    Check(u.column == s.currentColumn);
    Check(view.cursorCell == u.cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One option byte and eight moves are required; exactly nine bytes give an empty file.
    if (size < 9) return 0;
    C_DESK* desk = Desk();
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    const std::string path = "/tmp/zq-fuzz-utext-" + std::to_string(getpid()) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 9, 1, size - 9, f);
        std::fclose(f);
    }
    // 2 to 37 cells, and the vertical scroll bar.
    const int width = 8 * (2 + (data[0] >> 5) * 5) + GetSystemMetrics(SM_CXVSCROLL) + 2;
    HWND hwnd = CreateWindow("ZqFuzzUText", "fuzz", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             0, 0, width, 80, 0, 0, zqh::AppInstance(), nullptr);
    SetScrollRange(hwnd, SB_VERT, 0, 10000, FALSE);
    SetScrollRange(hwnd, SB_HORZ, 0, 10000, FALSE);
    DISPLAY_SETTINGS s{};
    s.offsetRadix = 16;
    s.maskMode = 1;
    TEXT_LAYOUT_OPTIONS o;
    // The first byte is split by bits: 0x4B gives 3 modulo kCharsetCount here, tab width 4 from
    // bits 3 and 4, and 2 + 2 * 5 = 12 cells from the top three.
    o.charset = WORD((data[0] & 7) % kCharsetCount);
    o.tabWidth = WORD((data[0] >> 3) & 3) * 4; // 0, 4, 8, 12
    {
        C_UTEXT view(desk, hwnd, g_font, path.c_str(), &s, o);
        g_view = &view;
        MSG m;
        // No message loop runs here, so a request to begin a thread is taken from the queue and
        // handed to the desk by hand.
        if (PeekMessage(&m, hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
            desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
        // The task is stepped until its slot empties; the cap bounds the time one input can take.
        for (int steps = 0; desk->tasks[0].obj && steps < 100000; ++steps)
            desk->ExecuteAThread();
        Paint(hwnd);
        CheckCursor(view, s);
        for (int i = 1; i < 9; ++i) {
            const BYTE b = data[i];
            // The low four bits choose the operation, the high four bits serve as its argument.
            switch (b % 16) {
            case 0:
                view.Right(hwnd);
                break;
            case 1:
                view.Left(hwnd);
                break;
            case 2:
                view.Up(hwnd);
                break;
            case 3:
                view.Down(hwnd);
                break;
            case 4:
                view.End(hwnd);
                break;
            case 5:
                view.Home(hwnd);
                break;
            case 6:
                view.EndOfRecord(hwnd);
                break;
            case 7:
                view.BegOfRecord(hwnd);
                break;
            case 8:
                view.TabRight(hwnd, SHORT(b >> 4));
                break;
            case 9:
                view.TabLeft(hwnd, SHORT(b >> 4));
                break;
            case 10:
                view.PageDown(hwnd, 1);
                break;
            case 11:
                view.PageUp(hwnd, 1);
                break;
            case 12:
                // The low bits are 12 here, so the shift gives odd columns from 1 to 31: 0x5C
                // gives 11. The double below selects the other overload, a fraction from 0 to 1.
                view.SetColumn(hwnd, WORD(b >> 3));
                break;
            case 13:
                view.SetColumn(hwnd, double(b >> 4) / 15.0);
                break;
            case 14:
                // Offsets from 0 to 45 in steps of 3 may fall inside a character or past the end;
                // CheckCursor still demands a first byte afterwards.
                view.SetByte(hwnd, DWORD(b >> 4) * 3);
                break;
            default: {
                DWORD at = 0;
                // Rows 0 to 3 and cells 0, 3, 6 or 9: 0xBF asks for row 2, cell 9.
                if (view.PositionAtCell(WORD(b >> 6), WORD((b >> 4) & 3) * 3, &at))
                    view.SetByte(hwnd, at);
            }
            }
            Paint(hwnd);
            CheckCursor(view, s);
            for (WORD row = 0; row < 4; ++row)
                (void)view.RowText(row);
        }
        // Cleared while the view still exists, so messages sent by DestroyWindow cannot reach a
        // destroyed object.
        g_view = nullptr;
    }
    DestroyWindow(hwnd);
    MSG m;
    // Requests still queued, for whichever window, may carry a pointer to this input's view; they
    // are dropped before the next input.
    while (PeekMessage(&m, 0, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE)) {
    }
    unlink(path.c_str());
    return 0;
}
