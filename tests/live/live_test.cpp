// The live display as a user meets it: the host program in a real window under Xvfb, keys
// and the wheel sent through the X server with xdotool, screenshots taken with ImageMagick.
// Its figures (appear time, key latency, idle CPU) are printed with each run, and reported
// against their goals by `./zq bench` (bench/live.sh); the test itself only fails a figure
// ten times worse than its goal, which a loaded machine does not reach.
#include "live_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace live;

namespace {

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A timed figure: printed, added to the benchmark run's table when there is one
// (ZQ_BENCH_TABLE), and failed only at ten times its goal (a value below `goal` meets it).
void Figure(const char* name, double value, const char* unit, double goal) {
    const bool met = value < goal;
    printf("[ live     ] %s: %.2f %s (goal below %.0f %s: %s)\n", name, value, unit, goal, unit,
           met ? "met" : "not met");
    if (const char* table = getenv("ZQ_BENCH_TABLE"))
        if (FILE* f = fopen(table, "a")) {
            fprintf(f, "live: %s\t%.2f %s\t< %g\t%s\n", name, value, unit, goal,
                    met ? "MET" : "NOT MET");
            fclose(f);
        }
    EXPECT_LT(value, 10 * goal) << name;
}

// A folder of its own under /tmp for the files of one case, removed with it.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/zq-live-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Lines of text, `bytes` in all, each numbered; short lines make the most index work a byte.
std::string WriteText(const std::string& path, size_t bytes, bool shortLines = false) {
    std::ofstream out(path, std::ios::binary);
    std::string block;
    char line[96];
    for (size_t n = 0, written = 0; written < bytes; ++n) {
        int len = shortLines ? snprintf(line, sizeof line, "%03zu\n", n % 1000)
                             : snprintf(line, sizeof line,
                                        "%08zu the quick brown fox jumps over the lazy dog\n", n);
        block.append(line, (size_t)len);
        written += (size_t)len;
        if (block.size() >= (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    return path;
}

Env HostEnv(const TempDir& dir) {
    return Env{{"ZQ_HOME", dir.Path("")},
               {"ZQ_LIVE_PNG", dir.Path("screen.png")},
               {"ZQ_DISPLAY", std::nullopt},
               {"ZQ_SCALE", std::nullopt},
               // The X and SDL libraries keep a few blocks for the life of the process.
               {"LSAN_OPTIONS",
                std::string("suppressions=") + ZQ_LIVE_SUPPRESSIONS + ":print_suppressions=0"}};
}

std::string Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv).out;
}

// The host's window, once it is mapped ("" when it did not show up in time).
std::string FindWindow(Process& host, int timeoutMs) {
    auto start = Clock::now();
    while (MsSince(start) < timeoutMs) {
        std::string out = Xdo({"search", "--onlyvisible", "--pid", std::to_string(host.Pid())});
        std::istringstream ids(out);
        std::string id;
        if (ids >> id) return id;
        SleepMs(10);
    }
    return "";
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect ParseRect(const std::string& line) { // "edit-rect x y w h"
    Rect r;
    std::istringstream in(line.substr(line.find(' ') + 1));
    in >> r.x >> r.y >> r.w >> r.h;
    return r;
}

bool LoadPng(const std::string& path, Image* out) {
    RunResult r = Run({"convert", path, "-depth", "8", "ppm:-"});
    return r.status == 0 && ParsePpm(r.out, out);
}

size_t DifferentPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return (size_t)-1;
    size_t n = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        n += memcmp(&a.rgb[i], &b.rgb[i], 3) != 0;
    return n;
}

// The screenshot of the window and the screen PNG that the host writes on F12 are the same
// picture, pixel for pixel.
void ExpectScreenshotIsScreen(Process& host, const std::string& window, const TempDir& dir) {
    std::filesystem::remove(dir.Path("screen.png"));
    Xdo({"key", "F12"});
    ASSERT_TRUE(host.WaitLine("png ", 10000)) << "the host wrote no screen PNG";
    Image shot, png;
    // Asleep again after the key: what the window shows is final.
    SleepMs(200);
    ASSERT_TRUE(Capture(window, &shot));
    ASSERT_TRUE(LoadPng(dir.Path("screen.png"), &png));
    EXPECT_EQ(shot.width, png.width);
    EXPECT_EQ(shot.height, png.height);
    EXPECT_EQ(DifferentPixels(shot, png), 0u);
}

class LiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        XServer& x = XServer::Get();
        if (!x.Running()) GTEST_SKIP() << "no X server for the live display: " << x.Why();
        ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing (./zq setup installs it)";
        ASSERT_TRUE(OnPath("import")) << "ImageMagick's import is missing";
    }
};

} // namespace

// No display at all, or only an invisible one: a clear line on stderr and a failure status,
// soon (not a program that waits for ever in a window nobody sees).
TEST(LiveNoDisplay, SaysWhyAndFails) {
    struct Case {
        const char* name;
        Env env;
        const char* said;
    } cases[] = {
        {"no X server at all",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
         "DISPLAY=(unset)"},
        {"an X server that is not there",
         {{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", std::nullopt}},
         "DISPLAY=:987"},
        {"only the offscreen driver", {{"SDL_VIDEODRIVER", "offscreen"}}, "offscreen"},
    };
    TempDir dir;
    std::string file = WriteText(dir.Path("small.txt"), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env = HostEnv(dir);
        for (const auto& [k, v] : c.env)
            env[k] = v;
        RunResult r = live::Run({ZQ_LIVE_HOST, file}, env, 20000);
        EXPECT_GT(r.status, 0) << "stderr: " << r.err;
        EXPECT_NE(r.err.find("no live display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

// A 100 MB file is indexing: the window appears at once, and keys typed meanwhile are on
// the screen at the next screenshot. Its lines are short so that indexing lasts long enough
// to type during it.
TEST_F(LiveTest, ResponsiveWhileIndexing) {
    TempDir dir;
    std::string file = WriteText(dir.Path("big.txt"), 100u << 20, true);
    Process host;
    ASSERT_TRUE(host.Start({ZQ_LIVE_HOST, file}, HostEnv(dir)));

    std::string window;
    double appeared = -1;
    Image shot;
    while (MsSince(host.Started()) < 15000) {
        if (window.empty()) window = FindWindow(host, 50);
        if (!window.empty() && Capture(window, &shot) && !shot.Uniform()) {
            appeared = MsSince(host.Started());
            break;
        }
    }
    ASSERT_GE(appeared, 0) << "no window with a picture; stderr: " << host.Stderr();
    Figure("window with its picture after", appeared, "ms", 1000);
    EXPECT_FALSE(host.Said("indexed")) << "the index was complete before the window showed";

    auto line = host.WaitLine("edit-rect ", 5000);
    ASSERT_TRUE(line);
    // The last layout is the maximized one.
    while (auto next = host.WaitLine("edit-rect ", 100))
        line = next;
    Rect edit = ParseRect(*line);
    Xdo({"windowfocus", "--sync", window});

    // Only the edit control is taken, so that screenshots follow each other closely.
    std::string crop = std::to_string(edit.w) + "x" + std::to_string(edit.h) + "+" +
                       std::to_string(edit.x) + "+" + std::to_string(edit.y);
    double worst = 0;
    for (const char* key : {"x", "y", "z"}) {
        SCOPED_TRACE(key);
        Image before;
        ASSERT_TRUE(Capture(window, &before, crop));
        auto sent = Clock::now();
        Xdo({"key", key});
        double shown = -1;
        while (MsSince(sent) < 5000) {
            double at = MsSince(sent);
            Image now;
            if (Capture(window, &now, crop) && now.rgb != before.rgb) {
                shown = at;
                break;
            }
        }
        ASSERT_GE(shown, 0) << "the key never showed";
        worst = std::max(worst, shown);
    }
    // From the key sent to the start of the screenshot that first showed it.
    Figure("keys on the screen while indexing within", worst, "ms", 200);
    EXPECT_FALSE(host.Said("indexed"))
        << "the index was complete before the keys showed: nothing was measured during it";
    EXPECT_TRUE(host.WaitLine("edit xyz", 3000)) << "the edit control did not get the keys";
}

// On a screen of high density the window shows each screen pixel as a whole block; the lock
// keys' state comes from the window system.
TEST_F(LiveTest, ScaledByAWholeFactor) {
    TempDir dir;
    std::string file = WriteText(dir.Path("small.txt"), 20000);
    Env env = HostEnv(dir);
    env["ZQ_SCALE"] = "2";
    // Num Lock is on before the program starts; the program's key state knows it.
    Xdo({"key", "Num_Lock"});
    struct Restore {
        ~Restore() { Xdo({"key", "Num_Lock"}); }
    } restore;
    Process host;
    ASSERT_TRUE(host.Start({ZQ_LIVE_HOST, file}, env));
    ASSERT_TRUE(host.WaitLine("indexed ", 30000)) << "stderr: " << host.Stderr();
    std::string window = FindWindow(host, 10000);
    ASSERT_FALSE(window.empty());
    // 90 % of the 1280 x 1024 desktop, in blocks of 2 x 2.
    std::string size;
    for (const std::string& l : host.Lines())
        if (l.rfind("size ", 0) == 0) size = l;
    EXPECT_EQ(size, "size 576 460");
    Xdo({"windowfocus", "--sync", window});
    Xdo({"key", "F11"});
    EXPECT_TRUE(host.WaitLine("locks 0 1", 3000));
    Xdo({"key", "F12"});
    ASSERT_TRUE(host.WaitLine("png ", 10000));
    SleepMs(200);
    Image shot, png;
    ASSERT_TRUE(Capture(window, &shot));
    RunResult big =
        live::Run({"convert", dir.Path("screen.png"), "-scale", "200%", "-depth", "8", "ppm:-"});
    ASSERT_TRUE(ParsePpm(big.out, &png));
    EXPECT_EQ(DifferentPixels(shot, png), 0u);
}

// A small file, indexed: the program sleeps; the window is the screen; every key types what
// it says; the wheel reaches the window under the mouse; the screen follows the window.
TEST_F(LiveTest, IdleKeysWheelResizeAndClose) {
    TempDir dir;
    std::string file = WriteText(dir.Path("small.txt"), 200000);
    Process host;
    ASSERT_TRUE(host.Start({ZQ_LIVE_HOST, file}, HostEnv(dir)));
    ASSERT_TRUE(host.WaitLine("indexed ", 30000)) << "stderr: " << host.Stderr();
    std::string window = FindWindow(host, 10000);
    ASSERT_FALSE(window.empty());

    // Idle: nothing to do and no timer, so nothing should run.
    SleepMs(500);
    double cpu0 = host.CpuMs();
    SleepMs(5000);
    double cpu = (host.CpuMs() - cpu0) / 5000.0 * 100.0;
    Figure("idle CPU over 5 s", cpu, "% of a core", 2.0);

    Xdo({"windowfocus", "--sync", window});
    ExpectScreenshotIsScreen(host, window, dir);
    {
        // The same program on the headless display, at the same size, draws the same.
        SCOPED_TRACE("headless run");
        Image shot, headless;
        ASSERT_TRUE(Capture(window, &shot));
        Env env = HostEnv(dir);
        env["ZQ_HEADLESS_PNG"] = dir.Path("headless.png");
        env["ZQ_HEADLESS_SIZE"] = std::to_string(shot.width) + "x" + std::to_string(shot.height);
        RunResult r = live::Run({ZQ_LIVE_HOST, file}, env, 30000);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(LoadPng(dir.Path("headless.png"), &headless));
        EXPECT_EQ(DifferentPixels(shot, headless), 0u);
    }

    // Punctuation of a path, Caps Lock, the keypad with Num Lock (and without it, where
    // its keys move the caret instead: End types nothing).
    Xdo({"type", "--delay", "15", "C:/a-b.c,d;e'f[g]h\\i=j`k"});
    Xdo({"key", "--delay", "15", "Caps_Lock", "a", "b", "Caps_Lock", "c"});
    // By key code: the keypad's 1 2 . / * - + (the X server's evdev key codes).
    Xdo({"key", "--delay", "15", "Num_Lock", "87", "88", "91", "106", "63", "82", "86", "Num_Lock",
         "87", "shift+z"});
    EXPECT_TRUE(host.WaitLine("edit C:/a-b.c,d;e'f[g]h\\i=j`kABc12./*-+Z", 5000))
        << "last edit: " << host.Lines().back();

    // Two quick clicks on the edit control (whose class asks for them) are a double click.
    Xdo({"mousemove", "--window", window, "40", "30"});
    Xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(host.WaitLine("dblclk", 3000));
    Xdo({"click", "2"});
    EXPECT_TRUE(host.WaitLine("mbutton", 3000));

    // The wheel over the text view: the view leaves it to the frame, as DefWindowProc does.
    Xdo({"mousemove", "--window", window, "300", "400"});
    Xdo({"click", "5"});
    EXPECT_TRUE(host.WaitLine("wheel -120", 3000));
    Xdo({"click", "4"});
    EXPECT_TRUE(host.WaitLine("wheel 120", 3000));

    // The screen, and the maximized frame on it, take the window's new size.
    Xdo({"windowsize", window, "800", "600"});
    EXPECT_TRUE(host.WaitLine("edit-rect 4 24 792 24", 5000));
    EXPECT_TRUE(host.WaitLine("size 800 600", 5000));
    ExpectScreenshotIsScreen(host, window, dir);

    // The native window carries the frame's caption.
    EXPECT_EQ(Xdo({"getwindowname", window}), "ZQ live test\n");

    // Left Alt makes system keys with bit 29 set, and system characters.
    Xdo({"key", "alt+x"});
    EXPECT_TRUE(host.WaitLine("syskey 88 1", 3000));
    EXPECT_TRUE(host.WaitLine("syschar x", 3000));

    // Alt+F4 with the focus in the edit control closes the program, which ends well.
    Xdo({"key", "alt+F4"});
    EXPECT_EQ(host.Wait(20000), 0) << "stderr: " << host.Stderr();
}
