// Full-window paints of the real text view: a window shaped as the viewer's with a client area
// of 120 x 60 cells of the OEM font, over a file of lines of 1..200 bytes indexed first through
// the desk's loop; 1000 paints at random lines, each the whole window (background erase,
// C_TEXT::Display, cursor and scroll bars), timed from the invalidation to the end of the
// paint, and the same rows drawn with bare TextOut calls for comparison. Asserts nothing.
#include "bench_common.h"
#include "desk.h"
#include "zqview.h"

#include <filesystem>
#include <random>

namespace {

using namespace zqbench;

constexpr int kColumns = 120, kRows = 60, kPaints = 1000;

struct Fixture {
    HWND hwnd = 0;
    HFONT font = 0;
    int cellW = 8, cellH = 16;
    C_DESK* desk = nullptr;
    DISPLAY_SETTINGS settings{};
    C_TEXT* view = nullptr;
    std::vector<double> displayMs;
};
Fixture* g_fx = nullptr;

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_fx && g_fx->view) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        HGDIOBJ old = SelectObject(dc, g_fx->font);
        const auto t0 = Clock::now();
        g_fx->view->Display(dc, hwnd, &ps.rcPaint, 1, 0);
        g_fx->displayMs.push_back(Seconds(t0, Clock::now()) * 1e3);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The rows of the window drawn with one TextOut each and a cursor band, nothing else.
void BareTextPaint(Fixture& fx, const std::vector<std::string>& rows, int cursorRow, HBRUSH band) {
    HDC dc = GetDC(fx.hwnd);
    HGDIOBJ oldFont = SelectObject(dc, fx.font);
    for (int r = 0; r < kRows; ++r)
        TextOut(dc, 0, r * fx.cellH, rows[size_t(r)].data(), kColumns);
    HGDIOBJ oldBrush = SelectObject(dc, band);
    PatBlt(dc, 0, cursorRow * fx.cellH, kColumns * fx.cellW, fx.cellH, PATINVERT);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    ReleaseDC(fx.hwnd, dc);
}

} // namespace

int main() {
    zqh::Init("zqbench", 1280, 1024);
    Fixture fx;
    g_fx = &fx;
    RegisterBenchClass("ZqBenchTextPaint", Proc);
    fx.font = HFONT(GetStockObject(OEM_FIXED_FONT));
    const SIZE cell = FontCell(fx.font);
    fx.cellW = cell.cx;
    fx.cellH = cell.cy;
    fx.hwnd = ViewerWindow("ZqBenchTextPaint", "bench", kColumns * fx.cellW, kRows * fx.cellH);

    const std::string path = TempPath("zq_bench_text_paint.txt");
    MakeLinesFile(path, 16LL << 20, LineShape{"random", 0}, 9);
    fx.desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
    fx.settings.maskMode = 1;
    fx.view = new C_TEXT(fx.desk, fx.hwnd, fx.font, path.c_str(), &fx.settings);
    MSG m;
    if (PeekMessage(&m, fx.hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
        fx.desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
    fx.desk->ThreadProcessing();
    zqh::RunUntilIdle();
    const DWORD lines = fx.settings.lineCount;

    std::mt19937 rng(3);
    auto paintAt = [&](DWORD line) {
        fx.view->SetRecord(fx.hwnd, line);
        const auto t0 = Clock::now();
        InvalidateRect(fx.hwnd, nullptr, TRUE);
        UpdateWindow(fx.hwnd);
        return Seconds(t0, Clock::now()) * 1e3;
    };
    for (int i = 0; i < 20; ++i)
        paintAt(rng() % lines); // every glyph rasterised once
    fx.displayMs.clear();
    std::vector<double> paint;
    for (int i = 0; i < kPaints; ++i)
        paint.push_back(paintAt(rng() % lines));

    // Bare drawing of the same amount of text: what the view adds over TextOut shows here.
    std::vector<std::string> rows(kRows, std::string(kColumns, ' '));
    for (auto& row : rows)
        for (char& c : row)
            c = char(rng() & 0xFF);
    HBRUSH band = CreateSolidBrush(RGB(127, 0, 0));
    std::vector<double> bare;
    for (int i = 0; i < kPaints; ++i) {
        std::swap(rows[size_t(i % kRows)], rows[size_t((i * 7) % kRows)]);
        const auto t0 = Clock::now();
        BareTextPaint(fx, rows, i % kRows, band);
        bare.push_back(Seconds(t0, Clock::now()) * 1e3);
    }
    DeleteObject(band);

    const double med = Percentile(paint, 0.5), p99 = Percentile(paint, 0.99);
    std::printf("text view paint, %d x %d cells (%d x %d px), %d random lines of %lu:\n", kColumns,
                kRows, kColumns * fx.cellW, kRows * fx.cellH, kPaints, (unsigned long)lines);
    std::printf("  whole paint  median %.3f ms  p99 %.3f ms  max %.3f ms\n", med, p99,
                *std::max_element(paint.begin(), paint.end()));
    std::printf("  Display      median %.3f ms  p99 %.3f ms\n", Percentile(fx.displayMs, 0.5),
                Percentile(fx.displayMs, 0.99));
    std::printf("  bare TextOut median %.3f ms  p99 %.3f ms\n", Percentile(bare, 0.5),
                Percentile(bare, 0.99));
    Figure("text paint 120x60: median", med, "ms", "<= 0.5", med <= 0.5);
    Figure("text paint 120x60: p99", p99, "ms", "<= 1.0", p99 <= 1.0);
    Figure("text paint 120x60: Display alone, median", Percentile(fx.displayMs, 0.5), "ms");
    Figure("text paint 120x60: bare TextOut rows, median", Percentile(bare, 0.5), "ms");

    delete fx.view;
    delete fx.desk;
    DestroyWindow(fx.hwnd);
    std::remove(path.c_str());
    return 0;
}
