#pragma once
// Pieces of the bar tests: a desk with a framed window class, an MDI frame and documents, the
// bars' templates, the button bitmaps (one colour each) and hint strings an application
// supplies, a menu the buttons follow, and frames that record the commands reaching them.
#include "dlg_fixture.h"
#include "solid_bmp.h"

#include <map>
#include <ostream>

// Beside tagRECT, where the test macros look for them; internal to each test file.
static inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace zqbr {

enum : WORD { kFrame = 0, kClient = 1, kMdiFrame = 2, kDoc = 3 };

// Templates of the application's bars, and their items.
constexpr WORD kStatusTemplate = 600, kBareStatusTemplate = 601, kSpeedTemplate = 610;
constexpr WORD kStatusText = 700;
constexpr WORD kOpen = 101, kSave = 102, kPrint = 103; // buttons = menu commands
constexpr WORD kLongHint = 150, kReady = 160;

constexpr COLORREF kOpenUp = RGB(0, 160, 0), kOpenDown = RGB(0, 0, 200),
                   kOpenGrey = RGB(128, 128, 128), kPrintGrey = RGB(90, 90, 90);

// A .bmp file of one colour, 24 bits per pixel.
inline std::string SolidBmp(int w, int h, COLORREF c) {
    return zqtest::SolidBmp(w, h, GetRValue(c), GetGValue(c), GetBValue(c));
}

// Records the commands that reach a framed window.
class Frame : public C_WINFRAME {
  public:
    Frame(C_OBJ* owner, int w, int h)
        : C_WINFRAME(owner, kFrame, kClient, WS_POPUP | WS_VISIBLE, 0, 0, SHORT(w), SHORT(h)) {}
    LRESULT Command(UINT id, UINT, UINT, LONG lp) override {
        commands.push_back({id, lp});
        return 0;
    }
    std::vector<zqdt::Main::Cmd> commands;
};

class BarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zqh::ClearScript();
        zqdt::Alive() = 0;
        HINSTANCE app = zqh::AppInstance();
        desk = new C_MDIDSK(4, app, 0, 1);
        desk->Register(kFrame, "ZqBarFrame", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, LTGRAY_BRUSH);
        desk->Register(kClient, "ZqBarClient", GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
        desk->Register(kMdiFrame, "ZqBarMdi", MDIGLOBALMSGHANDLER, "ZqBarMenu", IDI_APPLICATION, 0,
                       IDC_ARROW, LTGRAY_BRUSH);
        desk->Register(kDoc, "ZqBarDoc", MDIGLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0,
                       IDC_ARROW, WHITE_BRUSH);
        RegisterResources(app);
        menu = CreateMenu();
        AppendMenu(menu, MF_STRING, kOpen, "&Open");
        AppendMenu(menu, MF_STRING, kSave, "&Save");
    }
    void TearDown() override {
        zqh::ClearScript();
        if (top && IsWindow(top)) DestroyWindow(top);
        delete desk;
        if (IsMenu(menu)) DestroyMenu(menu);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    static void RegisterResources(HINSTANCE app) {
        const DWORD bar = WS_CHILD | WS_CLIPSIBLINGS;
        const DWORD button = WS_VISIBLE | BS_OWNERDRAW;
        zqdt::RegisterTemplate(kStatusTemplate,
                               {{"STATIC", "", kStatusText, WS_VISIBLE | SS_LEFT, 4, 2, 60, 8}},
                               bar, 200, 12);
        zqdt::RegisterTemplate(kBareStatusTemplate, {}, bar, 200, 12);
        zqdt::RegisterTemplate(kSpeedTemplate,
                               {{"BUTTON", "", kOpen, button, 2, 2, 16, 12},
                                {"BUTTON", "", kSave, button, 20, 2, 16, 12},
                                {"BUTTON", "", kPrint, button, 38, 2, 16, 12}},
                               bar, 200, 16);
        static const std::map<WORD, std::string> bitmaps = {
            {kOpen, SolidBmp(16, 16, kOpenUp)},
            {kOpen + 200, SolidBmp(16, 16, kOpenDown)},
            {kOpen + 400, SolidBmp(16, 16, kOpenGrey)},
            // Save has no bitmaps at all; Print has only its unavailable one.
            {kPrint + 400, SolidBmp(16, 16, kPrintGrey)},
        };
        for (const auto& [id, bytes] : bitmaps)
            ZqRegisterBitmap(app, MAKEINTRESOURCE(id), bytes.data(), bytes.size());
        static const std::string longHint(100, 'h');
        static const ZqStringResource strings[] = {
            {kOpen, "Opens a file"}, {kLongHint, longHint.c_str()}, {kReady, "Ready"}};
        ZqRegisterStrings(app, strings, sizeof strings / sizeof strings[0]);
        static const ZqMenuItem frameMenu[] = {
            {MF_POPUP, 0, "&File"},
            {MF_STRING, kOpen, "&Open"},
            {MF_STRING | MF_END, kSave, "&Save"},
            {MF_POPUP | MF_END, 0, "&Window"},
            {MF_STRING | MF_END, 900, "&Cascade"},
        };
        ZqRegisterMenu(app, "ZqBarMenu", frameMenu, sizeof frameMenu / sizeof frameMenu[0]);
    }
    // Bars are as high as their windows when the layout runs; these fix the heights.
    static void SetHeight(C_OBJ* bar, int h) {
        RECT r{};
        GetWindowRect(bar->hWnd, &r);
        SetWindowPos(bar->hWnd, 0, 0, 0, r.right - r.left, h,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A framed window of the given client size with a status bar and a speed bar.
    Frame* FramedWithBars(int w, int h, WORD statusTemplate = kStatusTemplate,
                          WORD textItem = kStatusText) {
        Frame* f = new Frame(desk, w, h);
        f->Go();
        top = f->hWnd;
        status = new zqdt::Counted<C_STATUS>(f, statusTemplate, textItem);
        speed = new zqdt::Counted<C_SPDBAR>(f, kSpeedTemplate, menu, status);
        status->Go();
        speed->Go();
        SetHeight(status, 20);
        SetHeight(speed, 28);
        zqh::RunUntilIdle();
        return f;
    }
    static std::string StatusText(C_STATUS* bar) { return zqdt::ItemText(bar->hWnd, kStatusText); }

    C_DESK* desk = nullptr;
    HMENU menu = 0;
    HWND top = 0;
    C_STATUS* status = nullptr;
    C_SPDBAR* speed = nullptr;
};

} // namespace zqbr
