#pragma once
// Shared pieces of the viewer's tests: files made by the test in a folder of its own, a run of
// the program in-process with its output and status, the profile's bytes, and a session of
// the frame and its documents driven through the harness.
#include "../zqview/view_fixture.h"
#include "app.h"
#include "document.h"
#include "frame.h"
#include "harness.h"
#include "solid_bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zqvt {

// TempDir, Counting, Settings, Trim and the views' test window come from the views' tests.

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 24-bit bitmap file of w x h pixels, every pixel `rgb` (0xRRGGBB).
inline std::string BitmapFile(int w, int h, unsigned rgb) {
    return zqtest::SolidBmp(w, h, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

// Rewrites a file in place with bytes of the same length and sets its times back, as a
// careful writer does: only the change time and the nanoseconds tell that it changed.
inline void RewriteKeepingTimes(const std::string& path, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(size_t(before.st_size), bytes.size());
    {
        std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the program in this process, its stdout and stderr caught in files.
inline RunResult Run(const std::vector<std::string>& args) {
    TempDir t;
    std::string outPath = t.Path("out"), errPath = t.Path("err");
    FILE* out = std::fopen(outPath.c_str(), "w+");
    FILE* err = std::fopen(errPath.c_str(), "w+");
    RunResult r;
    r.status = RunViewer(args, zqh::AppInstance(), fileno(out), fileno(err));
    // A batch run sizes the headless screen to its window; the tests after it in this process
    // start on the screen they would have had alone.
    zqh::Init("zqtest");
    std::fclose(out);
    std::fclose(err);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

inline std::string HomePath(const std::string& name) {
    return zqh::HomeFolder() + "/" + name;
}
// The profile file of the test program (the application module is "zqtest").
inline std::string ProfilePath() {
    return HomePath("zqtest.INI");
}

// Each test starts with no profile, no layouts file and no message boxes.
class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::remove(ProfilePath().c_str());
        std::remove(DefaultLayoutsPath().c_str());
        zqh::ClearMessageBoxes();
        zqh::ClearScript();
    }
    // What a file is opened with as if remembered: its mode and record length.
    static FileMemory In(Mode mode, WORD record = 0) {
        FileMemory m;
        m.mode = mode;
        m.record = record;
        return m;
    }
    TempDir dir;
};

// The frame and its documents, as a user meets them (not in batch mode).
class Session {
  public:
    explicit Session(const LayoutSet& layouts = LayoutSet{}, bool batch = false)
        : session(zqh::AppInstance(), layouts, FramePlacement{}, batch) {
        zqh::Init("zqtest", 1024, 768);
        Settle();
    }
    ViewerFrame* Frame() const { return session.Frame(); }
    void Settle() { session.Settle(); }
    DocClient* Open(const std::string& path, const FileMemory* forced = nullptr) {
        DocClient* d = Frame()->OpenDocument(path, forced);
        Settle();
        return d;
    }
    void Key(WORD vk, bool shift = false, bool ctrl = false) {
        zqh::KeyDown(vk, shift, ctrl);
        zqh::KeyUp(vk);
        Settle();
    }
    void Command(UINT id) {
        SendMessage(Frame()->hWnd, WM_COMMAND, id, 0);
        Settle();
    }
    ViewerSession session;
};

// Rows of the document's client area, trailing blanks removed.
inline std::vector<std::string> Rows(DocClient* d) {
    zqh::TextScreen s = zqh::ReadTextWithFont(d->hWnd, d->Font());
    for (std::string& row : s.text)
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
    return s.text;
}

} // namespace zqvt
