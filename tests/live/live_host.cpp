// A small host for the live display test: a maximized frame with an edit control above a
// text view of the file named on the command line, run by the desk's loop so that the view
// indexes while the window is used. It tells the test what happens, one line at a time on
// stdout: "edit-rect x y w h", "edit TEXT", "indexed LINES", "wheel DELTA", "size W H",
// "syskey VK ALT-BIT", "syschar C", "png PATH". F12 writes the screen as a PNG to
// $ZQ_LIVE_PNG.
#include "desk.h"
#include "display/live.h"
#include "harness.h"
#include "text_view.h"
#include "win16.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr WORD kEditId = 100;
C_DESK* g_desk = nullptr;
HWND g_frame = 0, g_edit = 0, g_pane = 0;
HFONT g_font = 0;
DISPLAY_SETTINGS g_settings{};
C_TEXT* g_view = nullptr;
std::string g_path;

void Say(const std::string& line) {
    fprintf(stdout, "%s\n", line.c_str());
    fflush(stdout);
}

// The text view, telling when its index is complete.
class LiveText : public C_TEXT {
  public:
    using C_TEXT::C_TEXT;
    void ProcessingFunction(WORD taskId) override {
        C_TEXT::ProcessingFunction(taskId);
        if (!reported && !Running()) {
            reported = true;
            Say("indexed " + std::to_string((unsigned long)settings->lineCount));
        }
    }

  private:
    bool Running() const {
        for (const TASK_ENTRY& t : g_desk->tasks)
            if (t.obj == this) return true;
        return false;
    }
    bool reported = false;
};

// Sees every queued message first: F12 is the test's "show me the screen"; system keys are
// reported with their Alt bit.
class KeyFilter : public C_OBJ {
  public:
    SHORT FilterMessage(tagMSG& msg) override {
        if (msg.message == WM_SYSKEYDOWN && msg.wParam != VK_MENU)
            Say("syskey " + std::to_string(msg.wParam) + " " +
                std::to_string((msg.lParam >> 29) & 1));
        if (msg.message == WM_SYSCHAR) Say("syschar " + std::string(1, (char)msg.wParam));
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_F12) return 1;
        const char* path = getenv("ZQ_LIVE_PNG");
        if (path && zqh::WritePng(0, path)) Say(std::string("png ") + path);
        return 0;
    }
};

void Layout() {
    RECT c;
    GetClientRect(g_frame, &c);
    int editHeight = 24;
    MoveWindow(g_edit, 4, 4, c.right - 8, editHeight, TRUE);
    MoveWindow(g_pane, 0, editHeight + 8, c.right, c.bottom - editHeight - 8, TRUE);
    POINT p{4, 4};
    ClientToScreen(g_frame, &p);
    Say("edit-rect " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
        std::to_string(c.right - 8) + " " + std::to_string(editHeight));
    Say("size " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
        std::to_string(GetSystemMetrics(SM_CYSCREEN)));
}

LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        if (g_view) {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            HGDIOBJ old = SelectObject(dc, g_font);
            g_view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
            SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (g_view && wParam == VK_DOWN) g_view->Down(hwnd);
        if (g_view && wParam == VK_NEXT) g_view->PageDown(hwnd, g_settings.visibleLines);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    default:
        break;
    }
    // WM_MOUSEWHEEL goes on to the frame from here.
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        g_frame = hwnd;
        g_edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0,
                              10, 10, hwnd, (HMENU)kEditId, zqh::AppInstance(), nullptr);
        g_pane = CreateWindow("ZqLivePane", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                              0, 10, 10, hwnd, 0, zqh::AppInstance(), nullptr);
        SetScrollRange(g_pane, SB_VERT, 0, 10000, FALSE);
        SetScrollRange(g_pane, SB_HORZ, 0, 10000, FALSE);
        g_settings.offsetRadix = 16;
        g_settings.maskMode = 1;
        g_view = new LiveText(g_desk, g_pane, g_font, g_path.c_str(), &g_settings);
        return 0;
    case WM_SIZE:
        if (g_edit) Layout();
        return 0;
    case WM_SETFOCUS:
        SetFocus(g_edit);
        return 0;
    case WM_COMMAND:
        if (wParam == kEditId && HIWORD(lParam) == EN_CHANGE) {
            char text[512] = "";
            GetWindowText(g_edit, text, (int)sizeof text);
            Say(std::string("edit ") + text);
        }
        return 0;
    case WM_MOUSEWHEEL:
        Say("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)));
        return 0;
    case WM_DESTROY:
        delete g_view;
        g_view = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool RegisterWindowClass(const char* name, WNDPROC proc, int brush) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = zqh::AppInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(brush));
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

} // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    // The platform has said why on stderr; a nonzero status lets a script see it too.
    if (ZqOpenLiveDisplay() != ZQ_LIVE_OPEN) return 2;
    g_path = commandLine ? commandLine : "";
    g_font = HFONT(GetStockObject(OEM_FIXED_FONT));
    g_desk = new C_DESK(1, instance, previous, 1);
    KeyFilter filter;
    g_desk->msgFilter = &filter;
    if (!RegisterWindowClass("ZqLiveFrame", FrameProc, LTGRAY_BRUSH) ||
        !RegisterWindowClass("ZqLivePane", PaneProc, WHITE_BRUSH))
        return 3;
    HWND frame = CreateWindow("ZqLiveFrame", "ZQ live test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0,
                              0, instance, nullptr);
    if (!frame) return 3;
    ShowWindow(frame, show == SW_SHOWNORMAL ? SW_SHOWMAXIMIZED : show);
    g_desk->Go();
    g_desk->msgFilter = nullptr;
    delete g_desk;
    return 0;
}
