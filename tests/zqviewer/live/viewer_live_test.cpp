// The viewer live under a real X server: the window opens on a file, keys typed through the
// server move the cursor, and the document's client area on the screen is, pixel for pixel,
// what batch mode's --snapshot shows after the same keys. Without a display that answers, the
// program says why and prints its first screen.
#include "viewer_live.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using viewer_live::ChildEnv;
using viewer_live::Crop;
using viewer_live::Folder;
using viewer_live::LiveViewer;
using viewer_live::Missing;
using viewer_live::ReadPng;
using viewer_live::SteadyCapture;

TEST(ViewerLive, KeysThroughTheServerShowWhatBatchModeShows) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string file = files.path + "/count.bin";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put(char(i * 7));
    }
    const std::string keys = "Down Down Right Tab Next";

    LiveViewer viewer;
    ASSERT_TRUE(viewer.Start({"--size", "60x20", file}, home.path)) << viewer.why;
    const int cx = viewer.cx, cy = viewer.cy, cw = viewer.cw, ch = viewer.ch;
    const std::string window = viewer.window;
    live::Image before;
    ASSERT_TRUE(viewer.Settle(&before));

    std::vector<std::string> press = {"xdotool", "key", "--window", window, "--delay", "50"};
    std::istringstream words(keys);
    for (std::string w; words >> w;)
        press.push_back(w);
    ASSERT_EQ(live::Run(press).status, 0);
    live::Image after;
    ASSERT_TRUE(SteadyCapture(window, &after));
    EXPECT_NE(Crop(after, cx, cy, cw, ch), Crop(before, cx, cy, cw, ch))
        << "the keys changed nothing";

    // The same run in batch mode, the same keys: the client areas are equal.
    const std::string png = files.path + "/batch.png";
    live::RunResult batch = live::Run(
        {ZQ_VIEWER, "--snapshot", png, "--size", "60x20", "--keys", keys, "--geometry", file},
        ChildEnv(files.path));
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, viewer.where + "\n"); // the same place on the screen
    live::Image snapshot;
    ASSERT_TRUE(ReadPng(png, &snapshot));
    EXPECT_FALSE(Crop(after, cx, cy, cw, ch).empty());
    EXPECT_TRUE(Crop(after, cx, cy, cw, ch) == Crop(snapshot, cx, cy, cw, ch))
        << "the live client area differs from the snapshot's";

    // Alt+F4 is File > Exit: the program ends well and remembers where the cursor was.
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
    std::ifstream profile(home.path + "/zqviewer.INI");
    std::stringstream text;
    text << profile.rdbuf();
    // A new file's 16 bytes a line (cut at 60 columns) and the window's 20 lines: two down,
    // one right, a tab of 8 bytes, a page of 20 lines.
    EXPECT_NE(text.str().find(" 2 " + std::to_string(16 * 2 + 1 + 8 + 16 * 20) + " "),
              std::string::npos)
        << text.str();
}

// Another program rewrites bytes in place while the window shows them: within a second and a
// half they are tinted on the screen.
TEST(ViewerLive, BytesRewrittenInPlaceAreMarkedWithinASecondAndAHalf) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string file = files.path + "/image.bin";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put('.');
    }
    LiveViewer viewer;
    ASSERT_TRUE(viewer.Start({"--mode", "hex", "--size", "80x20", file}, home.path)) << viewer.why;
    const int cx = viewer.cx, cy = viewer.cy, cw = viewer.cw, ch = viewer.ch;
    const std::string window = viewer.window;
    live::Image before;
    ASSERT_TRUE(viewer.Settle(&before));
    // Row 2 holds bytes 32 to 47; the hex digits of byte 34 begin at column 12 + 3 * 2.
    const int cellW = cw / 80, cellH = ch / 20;
    const int px = cx + (12 + 3 * 2) * cellW + 1, py = cy + 2 * cellH + 1;
    auto pixel = [&](const live::Image& im) {
        const size_t at = (size_t(py) * size_t(im.width) + size_t(px)) * 3;
        return at + 2 < im.rgb.size()
                   ? (int(im.rgb[at]) << 16 | int(im.rgb[at + 1]) << 8 | int(im.rgb[at + 2]))
                   : -1;
    };
    const int plain = pixel(before);
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(34);
        out.write("XYZ", 3);
    }
    const auto written = std::chrono::steady_clock::now();
    bool marked = false;
    while (!marked &&
           std::chrono::steady_clock::now() - written < std::chrono::milliseconds(1500)) {
        live::Image now;
        if (live::Capture(window, &now)) marked = pixel(now) != plain && pixel(now) == 0xFFD866;
        if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(marked) << "the rewritten bytes were not tinted within 1.5 s";
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
}

// A drag over a word and Ctrl+C put it on the desktop's clipboard (and the drag on PRIMARY),
// where another program reads it; what another program put there is pasted into Find. It runs
// on an X server of its own (a ctest entry of its own): a viewer started at once after another
// one ended on the same server may get neither pictures nor input.
TEST(ViewerLiveClipboard, TheMouseSelectsCopyGoesToTheDesktopAndPasteComesFromIt) {
    if (const std::string why = Missing({"xdotool", "xclip", "import"}); !why.empty())
        GTEST_SKIP() << why;
    Folder home, files;
    const std::string file = files.path + "/words.txt";
    std::ofstream(file) << "alpha beta gamma delta\nsecond line\n";
    LiveViewer viewer;
    ASSERT_TRUE(viewer.Start({"--size", "60x20", file}, home.path)) << viewer.why;
    const int cx = viewer.cx, cy = viewer.cy, cw = viewer.cw, ch = viewer.ch;
    live::Image shown;
    ASSERT_TRUE(viewer.Settle(&shown));
    // The window as the server knows it now, focused.
    auto window = [&] {
        live::RunResult r = live::Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                       std::to_string(viewer.process.Pid())});
        std::string id = r.out.substr(0, r.out.find('\n'));
        if (!id.empty()) live::Run({"xdotool", "windowfocus", "--sync", id});
        return id;
    };
    const int cell = cw / 60, line = ch / 20;
    auto move = [&](const std::string& id, int column) {
        live::Run({"xdotool", "mousemove", "--window", id,
                   std::to_string(cx + column * cell + cell / 2), std::to_string(cy + line / 2)});
    };
    auto clipboard = [](const char* which) {
        return live::Run({"xclip", "-o", "-selection", which}, {}, 5000).out;
    };
    // "beta": columns 6 to 9, dragged over, then Ctrl+C.
    std::string copied;
    for (int attempt = 0; attempt < 3 && copied != "beta"; ++attempt) {
        const std::string id = window();
        move(id, 6);
        live::Run({"xdotool", "mousedown", "1"});
        move(id, 8);
        move(id, 9);
        live::Run({"xdotool", "mouseup", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        live::Run({"xdotool", "key", "--window", window(), "ctrl+c"});
        for (int i = 0; i < 10 && copied != "beta"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            copied = clipboard("clipboard");
        }
    }
    EXPECT_EQ(copied, "beta") << viewer.process.Stderr();
    EXPECT_EQ(clipboard("primary"), "beta");

    // Another program's text, pasted into Find with Ctrl+V and found: the cursor goes to it.
    ASSERT_EQ(
        live::Run({"sh", "-c", "printf delta | xclip -selection clipboard >/dev/null 2>&1"}).status,
        0);
    live::Run({"xdotool", "key", "--window", window(), "ctrl+f"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    live::Run({"xdotool", "key", "--delay", "200", "ctrl+v", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    live::Run({"xdotool", "key", "--window", window(), "alt+F4"});
    EXPECT_EQ(viewer.process.Wait(10000), 0) << viewer.process.Stderr();
    std::ifstream profile(home.path + "/zqviewer.INI");
    std::stringstream text;
    text << profile.rdbuf();
    // Text mode (1), the cursor on "delta" at 17.
    EXPECT_NE(text.str().find(" 1 17 "), std::string::npos) << text.str();
}

// The client area that batch mode's --snapshot shows of `file` after `keys`.
std::vector<uint8_t> BatchPicture(const std::vector<std::string>& options, const std::string& file,
                                  const std::string& keys, const std::string& folder) {
    const std::string png = folder + "/batch.png";
    std::vector<std::string> argv = {ZQ_VIEWER, "--snapshot", png,  "--size",
                                     "60x20",   "--keys",     keys, "--geometry"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(file);
    live::RunResult batch = live::Run(argv, ChildEnv(folder), 120000);
    std::istringstream where(batch.out.substr(std::min<size_t>(9, batch.out.size())));
    int x = 0, y = 0, w = 0, h = 0;
    where >> x >> y >> w >> h;
    live::Image snapshot;
    if (batch.status != 0 || !ReadPng(png, &snapshot)) return {};
    return Crop(snapshot, x, y, w, h);
}

// Ctrl+End at once after opening a 200 MB log waits for the index, the window answering keys
// meanwhile (the cursor moves along the first line), and then shows the last line in the
// column the keys chose, as batch mode does after the whole file has been indexed. The index
// of such a log takes a fraction of a second, less than a key takes to arrive: the viewer is
// held from its start until Ctrl+End waits for it, so that the key meets the index at its
// beginning. (Keys read before the first line is indexed have no line to move along.)
TEST(ViewerLive, CtrlEndAtOnceOnABigLogShowsItsLastLineOnceIndexed) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string file = files.path + "/big.log";
    {
        std::ofstream out(file, std::ios::binary);
        std::string block;
        for (long n = 1; n <= 3300000; ++n) {
            block += "2027-01-02 12:00:00 INFO worker handled request " + std::to_string(n) + "\n";
            if (block.size() > (1 << 20)) out << block, block.clear();
        }
        out << block;
    }
    const std::string keys = "ctrl+End Right Right Right";
    const std::vector<uint8_t> first = BatchPicture({}, file, "Home", files.path);
    const std::vector<uint8_t> expected = BatchPicture({}, file, keys, files.path);
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(first, expected);

    LiveViewer viewer;
    viewer.hold = true;
    ASSERT_TRUE(viewer.Start({"--size", "60x20", file}, home.path)) << viewer.why;
    viewer.Keys("ctrl+End");
    viewer.Resume();
    viewer.Keys("Right Right Right");
    EXPECT_TRUE(viewer.Shows(expected, 90000)) << "the last line never showed";
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
}

// A sparse text file of 4 GiB - 1 bytes: its index ends where the views' offsets end (the
// last line would end past the last reachable byte), and Ctrl+End, pressed while the index
// runs, shows the last reachable line once it has ended, as a small file with the same
// last lines shows its end.
TEST(ViewerLive, CtrlEndOnAFileOf4GiBShowsItsLastReachableLine) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    std::string tail;
    for (int i = 1; i <= 100; ++i)
        tail += "tail line " + std::to_string(i) + "\n";
    const std::string big = files.path + "/sparse.txt";
    {
        std::ofstream out(big, std::ios::binary);
        for (int i = 1; i <= 100; ++i)
            out << "head line " << i << "\n";
    }
    const std::string past = "out of reach"; // the last line: it would end past 4 GiB - 2
    std::error_code error;
    std::filesystem::resize_file(big, 0xFFFFFFFFull, error);
    if (error) GTEST_SKIP() << "no room for a sparse file of 4 GiB: " << error.message();
    {
        std::fstream out(big, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::streamoff(0xFFFFFFFFull - tail.size() - past.size()));
        out << tail << past;
        ASSERT_TRUE(out.good());
    }
    const std::string small = files.path + "/small.txt";
    {
        std::ofstream out(small, std::ios::binary);
        for (int i = 1; i <= 100; ++i)
            out << "head line " << i << "\n";
        out << tail;
    }
    const std::vector<uint8_t> expected =
        BatchPicture({"--mode", "text"}, small, "ctrl+End", files.path);
    ASSERT_FALSE(expected.empty());

    LiveViewer viewer;
    ASSERT_TRUE(viewer.Start({"--size", "60x20", "--mode", "text", big}, home.path)) << viewer.why;
    viewer.Keys("ctrl+End");
    EXPECT_TRUE(viewer.Shows(expected, 150000)) << "the last reachable line never showed";
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
    std::filesystem::remove(big, error);
}

// ---------------------------------------------------------------- the mouse through the server

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb PixelAt(const live::Image& im, int x, int y) {
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return {};
    const uint8_t* p = &im.rgb[(size_t(y) * size_t(im.width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}
const Rgb kCaption{0, 0, 128};       // an active caption
const Rgb kWorkspace{255, 255, 232}; // the MDI client's background
const Rgb kFace{192, 192, 192};      // buttons and scroll-bar arrows

// The viewer under the test's X server on `files` at the size it chooses, settled, and the
// mouse and keys through the server.
struct Viewer : LiveViewer {
    bool Start(const std::vector<std::string>& files, const std::string& home) {
        if (!LiveViewer::Start(files, home)) return false;
        Settle();
        return true;
    }
    void Xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        live::Run(args);
    }
    void MoveTo(int x, int y) {
        Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    }
    // A drag in steps, as a hand makes it; the button stays down when `release` is false.
    void Drag(int x0, int y0, int x1, int y1, bool release = true) {
        MoveTo(x0, y0);
        Xdo({"mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            MoveTo(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (release) Xdo({"mouseup", "1"});
    }
    void Click(int x, int y, int times = 1) {
        MoveTo(x, y);
        Xdo({"click", "--repeat", std::to_string(times), "--delay", "80", "1"});
    }
    // Through the server to the window with the keyboard focus, as a person types.
    void Key(const std::string& key) {
        Xdo({"windowfocus", "--sync", window});
        Xdo({"key", "--delay", "50", key});
    }
    live::Image Shot() {
        live::Image im;
        SteadyCapture(window, &im);
        return im;
    }
    // Alt+F4: the viewer ends and writes its profile.
    int Quit() {
        Key("alt+F4");
        return process.Wait(10000);
    }
};

std::string Profile(const std::string& home) {
    std::ifstream in(home + "/zqviewer.INI");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cursor that the profile keeps for a file shown in Hex ("<key> 2 <cursor> ...").
long long HexCursor(const std::string& profile) {
    size_t at = profile.find(" 2 ");
    if (at == std::string::npos) return -1;
    return std::atoll(profile.c_str() + at + 3);
}

TEST(ViewerLiveMouse, BoxDraggedThroughTheServerMovesTheViewLiveAndTheWheelKeepsTheCursor) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string file = files.path + "/big.bin";
    const long long size = 100LL << 20; // 100 MiB, all zero: shown in Hex
    {
        std::ofstream(file, std::ios::binary).close();
        std::filesystem::resize_file(file, size);
    }
    long long dragged = -1;
    {
        Viewer v;
        ASSERT_TRUE(v.Start({file}, home.path)) << v.why;
        const live::Image before = v.Shot();
        const int x = v.cx + v.cw + 8, top = v.cy + 16 + 8, track = v.ch - 48;
        v.Drag(x, top, x, top + track / 2, false);
        const live::Image held = v.Shot();
        v.Xdo({"mouseup", "1"});
        const live::Image after = v.Shot();
        EXPECT_NE(Crop(held, v.cx, v.cy, v.cw, v.ch), Crop(before, v.cx, v.cy, v.cw, v.ch))
            << "the view follows the box while the button is held";
        EXPECT_EQ(Crop(after, v.cx, v.cy, v.cw, v.ch), Crop(held, v.cx, v.cy, v.cw, v.ch))
            << "and stays where it was let go";
        ASSERT_EQ(v.Quit(), 0) << v.process.Stderr();
        dragged = HexCursor(Profile(home.path));
        // Half the track is half the file, to a pixel's worth of it and a line.
        EXPECT_NEAR(double(dragged), double(size / 2), double(size) / track + 256);
    }
    {
        // Opened again at that place: a notch of the wheel scrolls, the cursor stays.
        Viewer v;
        ASSERT_TRUE(v.Start({file}, home.path)) << v.why;
        const live::Image before = v.Shot();
        v.MoveTo(v.cx + v.cw / 2, v.cy + v.ch / 2);
        v.Xdo({"click", "5"});
        const live::Image after = v.Shot();
        EXPECT_NE(Crop(after, v.cx, v.cy, v.cw, v.ch), Crop(before, v.cx, v.cy, v.cw, v.ch))
            << "the wheel scrolled nothing";
        ASSERT_EQ(v.Quit(), 0);
        EXPECT_EQ(HexCursor(Profile(home.path)), dragged);
    }
}

TEST(ViewerLiveMouse, DocumentWindowsAreMovedSizedMaximizedRestoredAndClosedByMouse) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string a = files.path + "/a.txt", b = files.path + "/b.txt";
    std::ofstream(a) << "alpha\n";
    std::ofstream(b) << "beta\n";
    Viewer v;
    ASSERT_TRUE(v.Start({a, b}, home.path)) << v.why;
    live::Image shot = v.Shot();
    const int screenWidth = shot.width;
    // At its first start the documents are maximized; Restore is at the right of the menu
    // bar, under the frame's caption.
    const int menuY = 20 + 9;
    v.Click(screenWidth - 30, menuY);
    shot = v.Shot();
    // b, the active document, goes back to its place: the second of a cascade, 24 pixels in.
    int left = v.cx + 24, top = v.cy + 24;
    ASSERT_EQ(PixelAt(shot, left + 60, top + 14), kCaption) << "Restore restored nothing";

    // The caption dragged 100 right and 50 down.
    v.Drag(left + 60, top + 14, left + 160, top + 64);
    shot = v.Shot();
    EXPECT_EQ(PixelAt(shot, left + 160, top + 64), kCaption);
    EXPECT_NE(PixelAt(shot, left + 60, top + 14), kCaption) << "the caption did not move";
    left += 100;
    top += 50;

    // The bottom-right corner, found on the screen as the last pixels before the work area,
    // dragged 80 left and 60 up.
    int right = v.cx + v.cw - 1, bottom = v.cy + v.ch - 1;
    while (right > left && PixelAt(shot, right, top + 14) == kWorkspace)
        --right;
    while (bottom > top && PixelAt(shot, left + 60, bottom) == kWorkspace)
        --bottom;
    ASSERT_GT(right - left, 200);
    ASSERT_GT(bottom - top, 150);
    v.Drag(right - 1, bottom - 1, right - 81, bottom - 61);
    shot = v.Shot();
    EXPECT_EQ(PixelAt(shot, right - 10, bottom - 10), kWorkspace) << "the corner did not size";
    EXPECT_NE(PixelAt(shot, right - 90, bottom - 70), kWorkspace);
    const int newRight = right - 80 + 1;

    // The maximize button (second from the right), then Restore again, then close (first).
    v.Click(newRight - 4 - 1 - 18 - 2 - 9, top + 14);
    shot = v.Shot();
    EXPECT_NE(PixelAt(shot, left + 160 - 100, top + 14), kCaption) << "not maximized";
    v.Click(screenWidth - 30, menuY);
    shot = v.Shot();
    EXPECT_EQ(PixelAt(shot, left + 60, top + 14), kCaption) << "not restored to its place";
    v.Click(newRight - 4 - 1 - 9, top + 14);
    shot = v.Shot();
    EXPECT_NE(PixelAt(shot, left + 60, top + 14), kCaption) << "not closed";

    // a, left alone, is maximized by a double click on its caption.
    EXPECT_EQ(PixelAt(shot, v.cx + 60, v.cy + 14), kCaption);
    v.Click(v.cx + 60, v.cy + 14, 2);
    shot = v.Shot();
    EXPECT_NE(PixelAt(shot, v.cx + 60, v.cy + 14), kCaption) << "not maximized";
    ASSERT_EQ(v.Quit(), 0);
    const std::string profile = Profile(home.path);
    EXPECT_NE(profile.find("DocumentsMaximized=1"), std::string::npos) << profile;
}

TEST(ViewerLiveMouse, WorkAreasBarsShowAndScrollAfterTheWindowShrinksOverTiledDocuments) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string a = files.path + "/a.txt", b = files.path + "/b.txt";
    std::ofstream(a) << "alpha\n";
    std::ofstream(b) << "beta\n";
    Viewer v;
    ASSERT_TRUE(v.Start({a, b}, home.path)) << v.why;
    v.Key("ctrl+F5");
    v.Key("shift+F4"); // Window > Tile
    v.Shot();
    v.Xdo({"windowsize", "--sync", v.window, "600", "420"});
    live::Image shot = v.Shot();
    ASSERT_EQ(shot.width, 600);
    // The work area's vertical bar along the right edge, from the top of the work area: its
    // first arrow is a button face.
    int face = 0;
    for (int y = v.cy + 3; y < v.cy + 13; ++y)
        face += PixelAt(shot, 600 - 14, y) == kFace;
    EXPECT_GE(face, 8) << "no scroll bar drawn at the right of the work area";
    // Its track below the box pages the documents up.
    const live::Image before = shot;
    v.Click(600 - 8, v.cy + 100);
    shot = v.Shot();
    EXPECT_NE(Crop(shot, 0, v.cy, 560, 200), Crop(before, 0, v.cy, 560, 200))
        << "the bar moved nothing";
    EXPECT_EQ(v.Quit(), 0);
}

TEST(ViewerLiveMouse, DroppedFilesFromOutsideOpenAsDocuments) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
#ifndef ZQ_XDND_DROP
    GTEST_SKIP() << "built without Xlib: no drag-and-drop client";
#else
    Folder home, files;
    const std::string a = files.path + "/a.txt", b = files.path + "/b c.txt",
                      c = files.path + "/c.txt";
    for (const std::string& f : {a, b, c})
        std::ofstream(f) << f << "\n";
    Viewer v;
    ASSERT_TRUE(v.Start({a}, home.path)) << v.why;
    live::RunResult drop = live::Run(
        {ZQ_XDND_DROP, v.window, std::to_string(v.cx + 40), std::to_string(v.cy + 40), b, c});
    EXPECT_EQ(drop.status, 0) << drop.err;
    v.Shot();
    ASSERT_EQ(v.Quit(), 0);
    const std::string profile = Profile(home.path);
    // The newest first: the two dropped files after the one on the command line.
    EXPECT_NE(profile.find("File1=" + c), std::string::npos) << profile;
    EXPECT_NE(profile.find("File2=" + b), std::string::npos) << profile;
    EXPECT_NE(profile.find("File3=" + a), std::string::npos) << profile;
#endif
}

TEST(ViewerLiveMouse, NativeWindowOpensWhereItWasAndNotOffTheScreen) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    Folder home, files;
    const std::string a = files.path + "/a.txt";
    std::ofstream(a) << "alpha\n";
    auto geometry = [](Viewer& v) {
        live::RunResult r = live::Run({"xdotool", "getwindowgeometry", v.window});
        return r.out;
    };
    {
        Viewer v;
        ASSERT_TRUE(v.Start({a}, home.path)) << v.why;
        v.Xdo({"windowmove", "--sync", v.window, "40", "30"});
        v.Xdo({"windowsize", "--sync", v.window, "640", "480"});
        v.Shot();
        ASSERT_EQ(v.Quit(), 0);
    }
    const std::string profile = Profile(home.path);
    EXPECT_NE(profile.find("Window=40,30,680,510"), std::string::npos) << profile;
    {
        Viewer v;
        ASSERT_TRUE(v.Start({a}, home.path)) << v.why;
        const std::string g = geometry(v);
        EXPECT_NE(g.find("Position: 40,30"), std::string::npos) << g;
        EXPECT_NE(g.find("Geometry: 640x480"), std::string::npos) << g;
        ASSERT_EQ(v.Quit(), 0);
    }
    // A place on no screen: the window opens where it would without one.
    std::string moved = Profile(home.path);
    const size_t at = moved.find("Window=");
    ASSERT_NE(at, std::string::npos);
    moved.replace(at, moved.find('\n', at) - at, "Window=9000,9000,9640,9480");
    std::ofstream(home.path + "/zqviewer.INI", std::ios::binary) << moved;
    {
        Viewer v;
        ASSERT_TRUE(v.Start({a}, home.path)) << v.why;
        const std::string g = geometry(v);
        EXPECT_EQ(g.find("Position: 9000"), std::string::npos) << g;
        ASSERT_EQ(v.Quit(), 0);
    }
}

TEST(ViewerLive, ADisplayThatDoesNotAnswerIsSaidAndTheFirstScreenPrinted) {
    Folder home, files;
    const std::string file = files.path + "/t.txt";
    std::ofstream(file) << "hello\n";
    live::Env env = ChildEnv(home.path);
    env["DISPLAY"] = ":54321";
    env["WAYLAND_DISPLAY"] = std::nullopt;
    live::RunResult r = live::Run({ZQ_VIEWER, file}, env);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zqviewer: no live display"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("hello", 0), 0u) << r.out;
}

} // namespace

// Runs the viewer on a file, types a search into the Find dialog through the server, closes
// the program and returns the cursor offset it remembered ("" when it did not get there).
std::string FindThroughTheServer(const std::string& file, const std::string& typed,
                                 bool matchCase) {
    Folder home;
    LiveViewer v;
    if (!v.Start({"--size", "60x12", file}, home.path)) return v.why;
    live::Process& viewer = v.process;
    const std::string window = v.window;
    live::Image shown;
    v.Settle();
    live::Run({"xdotool", "key", "--delay", "100", "ctrl+f"});
    // Typing waits for the dialog's own window.
    live::RunResult dialog = live::Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                        std::to_string(viewer.Pid()), "--name", "^Find$"});
    if (dialog.out.empty()) return "no Find dialog";
    const std::string box = dialog.out.substr(0, dialog.out.find('\n'));
    live::Run({"xdotool", "windowfocus", "--sync", box});
    live::Run({"xdotool", "type", "--delay", "100", typed});
    if (matchCase) live::Run({"xdotool", "key", "--delay", "100", "alt+c"});
    live::Run({"xdotool", "key", "--delay", "100", "Return"});
    SteadyCapture(window, &shown);
    live::Run({"xdotool", "key", "--window", window, "alt+F4"});
    int status = viewer.Wait(3000);
    if (status != 0) {
        // Alt let go after the search may open the menu bar instead: File > Exit from there.
        live::Run({"xdotool", "key", "--delay", "200", "Escape", "Escape", "alt+f", "x"});
        status = viewer.Wait(10000);
    }
    if (status != 0) {
        viewer.Kill();
        return "exit " + std::to_string(status) + ": " + viewer.Stderr();
    }
    std::ifstream profile(home.path + "/zqviewer.INI");
    std::stringstream text;
    text << profile.rdbuf();
    // The slot's state: the mode (1, Text), then the cursor.
    const std::string s = text.str();
    const size_t at = s.find(" 1 ");
    if (at == std::string::npos) return "profile: " + s;
    return s.substr(at + 3, s.find(' ', at + 3) - at - 3);
}

TEST(ViewerLive, TypedTextIsFoundAsTheFileWritesIt) {
    if (const std::string why = Missing({"xdotool"}); !why.empty()) GTEST_SKIP() << why;
    Folder files;
    const std::string file = files.path + "/words.txt";
    std::ofstream(file) << "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\nhello k\xc3\xb6ln K\xc3\xb6ln\n";
    // What --find says, and what the dialog finds when the same word is typed.
    live::RunResult batch =
        live::Run({ZQ_VIEWER, "--find", "K\xc3\xb6ln", file}, ChildEnv(files.path));
    ASSERT_EQ(batch.out, "25\n");
    // xdotool types a letter that has no key of its own by mapping a spare key to it for the
    // moment, which a busy machine's client can read too late: a run may lose that letter, so
    // each case has three tries.
    auto found = [&](const std::string& typed, bool matchCase, const std::string& want) {
        std::string got;
        for (int attempt = 0; attempt < 3 && got != want; ++attempt)
            got = FindThroughTheServer(file, typed, matchCase);
        return got;
    };
    EXPECT_EQ(found("K\xc3\xb6ln", true, "25"), "25");
    // Without regard to case the first of the two is found, whatever case it was typed in.
    // (xdotool types a letter it has no key for, as Ö, in its lower case: the upper case of
    // letters beyond ASCII is shown by the batch find's tests.)
    EXPECT_EQ(found("K\xc3\xb6LN", false, "19"), "19");
}
