#pragma once
// Pieces of the text-view tests: a desk that owns the view (so that its index task runs
// through the desk's table), a headless window, files written to a temporary folder, and the
// index file read back entry by entry.
#include "view_fixture.h"
#include "desk.h"
#include "text_view.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

// Found by argument lookup, so they live beside TEXT_FORMAT.
inline bool operator==(const TEXT_FORMAT& a, const TEXT_FORMAT& b) {
    return a.lineLength == b.lineLength && a.lineOffset == b.lineOffset;
}

inline std::ostream& operator<<(std::ostream& os, const TEXT_FORMAT& e) {
    return os << "{" << WORD(e.lineLength) << ", " << DWORD(e.lineOffset) << "}";
}

namespace zqvt {

// A settings field by value: the record is packed, and the test macros take references.
template <typename T> T V(T value) {
    return value;
}

// n lines "line000" to "line<n-1>", each ended by LF (numbers past 999 take more digits).
inline std::string Numbered(int n) {
    std::string content;
    char line[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "line%03d\n", i);
        content += line;
    }
    return content;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entries of an index file, decoded from its bytes (6 per entry, little-endian).
inline std::vector<TEXT_FORMAT> ReadIndex(const std::string& path) {
    std::string bytes = ReadAll(path);
    std::vector<TEXT_FORMAT> out;
    for (size_t i = 0; i + 6 <= bytes.size(); i += 6) {
        auto b = [&](size_t k) { return DWORD(static_cast<unsigned char>(bytes[i + k])); };
        out.push_back(
            TEXT_FORMAT{WORD(b(0) | b(1) << 8), b(2) | b(3) << 8 | b(4) << 16 | b(5) << 24});
    }
    return out;
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk = new C_DESK(1, zqh::AppInstance(), 0, 1);
        MakeWindow(cols, rows);
        s = Settings(16, 1);
    }
    // A window of c x r cells with both scroll bars; call before the view is opened.
    void MakeWindow(int c, int r) {
        cols = c;
        rows = r;
        window = std::make_unique<ViewWindow>(cols, rows, WS_HSCROLL | WS_VSCROLL);
        // As the host sets them: the view only moves the boxes on this scale.
        SetScrollRange(window->hwnd, SB_VERT, 0, 10000, FALSE);
        SetScrollRange(window->hwnd, SB_HORZ, 0, 10000, FALSE);
    }
    void TearDown() override {
        Close();
        window.reset();
        delete desk;
        MSG m;
        while (PeekMessage(&m, 0, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE)) {
        }
    }
    // Writes `content` and opens a view over it with the settings in `s`.
    C_TEXT* Open(const std::string& content) {
        path = dir.Write("viewed.txt", content);
        return OpenPath();
    }
    C_TEXT* OpenPath() {
        Close();
        view = new C_TEXT(desk, window->hwnd, window->font, path.c_str(), &s);
        window->view = view;
        return view;
    }
    void Close() {
        if (window) window->view = nullptr;
        delete view;
        view = nullptr;
    }
    // Takes the view's task message out of the queue as the desk's loop does.
    bool StartTask() {
        MSG m;
        if (!PeekMessage(&m, window->hwnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE))
            return false;
        desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
        return true;
    }
    bool TaskRunning() const { return desk->tasks[0].obj != nullptr; }
    // Runs the desk's steps until the task ends (at most maxSteps); returns the steps taken.
    int IndexAll(int maxSteps = 1000000) {
        StartTask();
        int steps = 0;
        while (TaskRunning() && steps < maxSteps) {
            desk->ExecuteAThread();
            ++steps;
        }
        return steps;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            desk->ExecuteAThread();
    }
    std::vector<TEXT_FORMAT> Entries() const { return ReadIndex(view->indexFileName); }
    bool Invalid() const {
        RECT r{};
        return GetUpdateRect(window->hwnd, &r, FALSE) != 0;
    }
    void Validate() { ValidateRect(window->hwnd, nullptr); }

    int cols = 20, rows = 6;
    C_DESK* desk = nullptr;
    std::unique_ptr<ViewWindow> window;
    TempDir dir;
    std::string path;
    DISPLAY_SETTINGS s{};
    C_TEXT* view = nullptr;
};

} // namespace zqvt
