// The viewer live under a real X server: the window opens on a file, keys typed through the
// server move the cursor, and the document's client area on the screen is, pixel for pixel,
// what batch mode's --snapshot shows after the same keys. Without a display that answers, the
// program says why and prints its first screen.
#include "live_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zqlive-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The pixels of a rectangle of an image, row by row; empty when it does not lie inside.
std::vector<uint8_t> Crop(const live::Image& image, int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.width || y + h > image.height)
        return out;
    for (int row = y; row < y + h; ++row) {
        auto start = image.rgb.begin() + (size_t(row) * size_t(image.width) + size_t(x)) * 3;
        out.insert(out.end(), start, start + size_t(w) * 3);
    }
    return out;
}

live::Env ChildEnv(const std::string& home) {
    return {{"ZQ_HOME", home},
            {"ZQ_DISPLAY", std::nullopt},
            {"LSAN_OPTIONS", std::string("suppressions=") + ZQ_LIVE_SUPPRESSIONS}};
}

bool ReadPng(const std::string& path, live::Image* image) {
    live::RunResult r = live::Run({"convert", path, "-depth", "8", "ppm:-"});
    return r.status == 0 && live::ParsePpm(r.out, image);
}

// Screenshots of the window until two in a row agree: the live display presents at its pace.
bool SteadyCapture(const std::string& window, live::Image* out) {
    live::Image last;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        live::Image now;
        if (!live::Capture(window, &now)) continue;
        if (i > 0 && now.rgb == last.rgb) {
            *out = now;
            return true;
        }
        last = now;
    }
    return false;
}

TEST(ViewerLive, KeysThroughTheServerShowWhatBatchModeShows) {
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) GTEST_SKIP() << x.Why();
    for (const char* tool : {"xdotool", "import", "convert"})
        if (!live::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Folder home, files;
    const std::string file = files.path + "/count.bin";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put(char(i * 7));
    }
    const std::string keys = "Down Down Right Tab Next";

    live::Process viewer;
    ASSERT_TRUE(
        viewer.Start({ZQ_VIEWER, "--size", "60x20", "--geometry", file}, ChildEnv(home.path)));
    std::optional<std::string> where = viewer.WaitLine("document ", 15000);
    ASSERT_TRUE(where) << viewer.Stderr();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    std::istringstream(where->substr(9)) >> cx >> cy >> cw >> ch;
    ASSERT_GT(cw, 0);
    live::RunResult search = live::Run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(viewer.Pid())});
    std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_FALSE(window.empty()) << search.err;
    live::Image before;
    ASSERT_TRUE(SteadyCapture(window, &before));

    live::Run({"xdotool", "windowfocus", "--sync", window});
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
    EXPECT_EQ(batch.out, *where + "\n"); // the same place on the screen
    live::Image snapshot;
    ASSERT_TRUE(ReadPng(png, &snapshot));
    EXPECT_FALSE(Crop(after, cx, cy, cw, ch).empty());
    EXPECT_TRUE(Crop(after, cx, cy, cw, ch) == Crop(snapshot, cx, cy, cw, ch))
        << "the live client area differs from the snapshot's";

    // Alt+F4 is File > Exit: the program ends well and remembers where the cursor was.
    live::Run({"xdotool", "key", "--window", window, "alt+F4"});
    EXPECT_EQ(viewer.Wait(10000), 0) << viewer.Stderr();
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
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) GTEST_SKIP() << x.Why();
    for (const char* tool : {"xdotool", "import", "convert"})
        if (!live::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Folder home, files;
    const std::string file = files.path + "/image.bin";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            out.put('.');
    }
    live::Process viewer;
    ASSERT_TRUE(viewer.Start({ZQ_VIEWER, "--mode", "hex", "--size", "80x20", "--geometry", file},
                             ChildEnv(home.path)));
    std::optional<std::string> where = viewer.WaitLine("document ", 15000);
    ASSERT_TRUE(where) << viewer.Stderr();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    std::istringstream(where->substr(9)) >> cx >> cy >> cw >> ch;
    live::RunResult search = live::Run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(viewer.Pid())});
    std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_FALSE(window.empty()) << search.err;
    live::Image before;
    ASSERT_TRUE(SteadyCapture(window, &before));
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
    live::Run({"xdotool", "key", "--window", window, "alt+F4"});
    EXPECT_EQ(viewer.Wait(10000), 0) << viewer.Stderr();
}

// A drag over a word and Ctrl+C put it on the desktop's clipboard (and the drag on PRIMARY),
// where another program reads it; what another program put there is pasted into Find. It runs
// on an X server of its own (a ctest entry of its own): a viewer started at once after another
// one ended on the same server may get neither pictures nor input.
TEST(ViewerLiveClipboard, TheMouseSelectsCopyGoesToTheDesktopAndPasteComesFromIt) {
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) GTEST_SKIP() << x.Why();
    for (const char* tool : {"xdotool", "xclip", "import"})
        if (!live::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    Folder home, files;
    const std::string file = files.path + "/words.txt";
    std::ofstream(file) << "alpha beta gamma delta\nsecond line\n";
    live::Process viewer;
    ASSERT_TRUE(
        viewer.Start({ZQ_VIEWER, "--size", "60x20", "--geometry", file}, ChildEnv(home.path)));
    std::optional<std::string> where = viewer.WaitLine("document ", 15000);
    ASSERT_TRUE(where) << viewer.Stderr();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    std::istringstream(where->substr(9)) >> cx >> cy >> cw >> ch;
    ASSERT_GT(cw, 0);
    // The window as the server knows it now, focused.
    auto window = [&] {
        live::RunResult r = live::Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                       std::to_string(viewer.Pid())});
        std::string id = r.out.substr(0, r.out.find('\n'));
        if (!id.empty()) live::Run({"xdotool", "windowfocus", "--sync", id});
        return id;
    };
    live::Image shown;
    ASSERT_TRUE(SteadyCapture(window(), &shown));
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
    EXPECT_EQ(copied, "beta") << viewer.Stderr();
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
    EXPECT_EQ(viewer.Wait(10000), 0) << viewer.Stderr();
    std::ifstream profile(home.path + "/zqviewer.INI");
    std::stringstream text;
    text << profile.rdbuf();
    // Text mode (1), the cursor on "delta" at 17.
    EXPECT_NE(text.str().find(" 1 17 "), std::string::npos) << text.str();
}

// The viewer started live on `file` with `options`, its document's place on the screen and
// its X window; keys go to it through the server.
struct LiveViewer {
    live::Process process;
    int x = 0, y = 0, w = 0, h = 0;
    std::string window;

    bool Start(const std::vector<std::string>& options, const std::string& file,
               const std::string& home) {
        std::vector<std::string> argv = {ZQ_VIEWER, "--size", "60x20", "--geometry"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(file);
        if (!process.Start(argv, ChildEnv(home))) return false;
        std::optional<std::string> where = process.WaitLine("document ", 15000);
        if (!where) return false;
        std::istringstream(where->substr(9)) >> x >> y >> w >> h;
        live::RunResult search = live::Run({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                            std::to_string(process.Pid())});
        window = search.out.substr(0, search.out.find('\n'));
        return !window.empty() && w > 0;
    }
    // Through the server's test extension to the focused window, as a keyboard types them:
    // events sent to a window by name carry no modifier state of their own.
    void Keys(const std::string& keys) {
        live::Run({"xdotool", "windowfocus", "--sync", window});
        std::vector<std::string> press = {"xdotool", "key", "--delay", "30"};
        std::istringstream words(keys);
        for (std::string word; words >> word;)
            press.push_back(word);
        live::Run(press);
    }
    // Screenshots until the document shows `expected` (the same crop of another picture).
    bool Shows(const std::vector<uint8_t>& expected, int timeoutMs) {
        const auto start = live::Clock::now();
        while (live::MsSince(start) < timeoutMs) {
            live::Image now;
            if (live::Capture(window, &now) && Crop(now, x, y, w, h) == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    // Alt+F4 is File > Exit.
    int Close() {
        live::Run({"xdotool", "key", "--window", window, "alt+F4"});
        return process.Wait(10000);
    }
};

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

bool LiveToolsMissing(std::string* why) {
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) return *why = x.Why(), true;
    for (const char* tool : {"xdotool", "import", "convert"})
        if (!live::OnPath(tool)) return *why = std::string(tool) + " is not installed", true;
    return false;
}

// Ctrl+End at once after opening a 200 MB log: the window answers keys while the index runs
// (the cursor moves along the first line), waits for the index, and then shows the last line
// in the column the keys chose, as batch mode does after the whole file has been indexed.
TEST(ViewerLive, CtrlEndAtOnceOnABigLogShowsItsLastLineOnceIndexed) {
    std::string why;
    if (LiveToolsMissing(&why)) GTEST_SKIP() << why;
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
    const std::string keys = "Right Right Right ctrl+End";
    const std::vector<uint8_t> first = BatchPicture({}, file, "Home", files.path);
    const std::vector<uint8_t> expected = BatchPicture({}, file, keys, files.path);
    ASSERT_FALSE(expected.empty());

    LiveViewer viewer;
    ASSERT_TRUE(viewer.Start({}, file, home.path)) << viewer.process.Stderr();
    // The first screen comes while the index runs; the keys go once it is there.
    ASSERT_TRUE(viewer.Shows(first, 15000));
    viewer.Keys(keys);
    EXPECT_TRUE(viewer.Shows(expected, 90000)) << "the last line never showed";
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
}

// A sparse text file of 4 GiB - 1 bytes: its index ends where the views' offsets end (the
// last line would end past the last reachable byte), and Ctrl+End, pressed while the index
// runs, shows the last reachable line once it has ended, as a small file with the same
// last lines shows its end.
TEST(ViewerLive, CtrlEndOnAFileOf4GiBShowsItsLastReachableLine) {
    std::string why;
    if (LiveToolsMissing(&why)) GTEST_SKIP() << why;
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
    ASSERT_TRUE(viewer.Start({"--mode", "text"}, big, home.path)) << viewer.process.Stderr();
    viewer.Keys("ctrl+End");
    EXPECT_TRUE(viewer.Shows(expected, 150000)) << "the last reachable line never showed";
    EXPECT_EQ(viewer.Close(), 0) << viewer.process.Stderr();
    std::filesystem::remove(big, error);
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
    live::Process viewer;
    if (!viewer.Start({ZQ_VIEWER, "--size", "60x12", "--geometry", file}, ChildEnv(home.path)))
        return "not started";
    if (!viewer.WaitLine("document ", 15000)) return "no window: " + viewer.Stderr();
    live::RunResult search = live::Run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(viewer.Pid())});
    const std::string window = search.out.substr(0, search.out.find('\n'));
    if (window.empty()) return "no window found";
    live::Image shown;
    SteadyCapture(window, &shown);
    live::Run({"xdotool", "windowfocus", "--sync", window});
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
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) GTEST_SKIP() << x.Why();
    if (!live::OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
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
