// What the profile keeps: recent files, per-file memory across runs, its limits, and that a
// damaged profile never stops the program.
#include "commands.h"
#include "settings.h"
#include "viewer_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Profile = zqvt::ViewerTest;

TEST(FileState, WrittenAndReadBackOrRefused) {
    FileMemory m;
    m.mode = Mode::Fixed;
    m.cursor = 4000000000u;
    m.record = 132;
    m.header = 7;
    m.radix = 10;
    m.mask = 0;
    FileMemory back;
    DWORD stamp = 0;
    ASSERT_TRUE(ParseState(FormatState(m, 42), &back, &stamp));
    EXPECT_EQ(back.mode, Mode::Fixed);
    EXPECT_EQ(back.cursor, 4000000000u);
    EXPECT_EQ(back.record, 132);
    EXPECT_EQ(back.header, 7u);
    EXPECT_EQ(back.radix, 10);
    EXPECT_EQ(back.mask, 0);
    EXPECT_EQ(stamp, 42u);
    EXPECT_TRUE(back.colours);
    // Colours off travels in the mask number; a value written before colours reads them on.
    m.colours = false;
    ASSERT_TRUE(ParseState(FormatState(m, 42), &back, &stamp));
    EXPECT_FALSE(back.colours);
    EXPECT_EQ(back.mask, 0);
    ASSERT_TRUE(ParseState("2 0 0 0 16 1 1", &back, &stamp));
    EXPECT_TRUE(back.colours);
    EXPECT_EQ(back.mask, 1);
    for (const char* bad :
         {"", "9 0 0 0 16 1 1", "2 0 70000 0 16 1 1", "2 0 0 0 8 1 1", "2 0 0 0 16 4 1",
          "2 0 0 0 16 1", "2 0 0 0 16 1 1 extra", "2 99999999999 0 0 16 1 1", "x y z"})
        EXPECT_FALSE(ParseState(bad, &back, &stamp)) << bad;
}

TEST_F(Profile, RecentFilesNewestFirstAtMostNine) {
    Settings s(zqh::AppInstance());
    for (int i = 0; i < 12; ++i)
        s.AddRecent("/tmp/file" + std::to_string(i));
    s.AddRecent("/tmp/file5");
    std::vector<std::string> r = s.RecentFiles();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], "/tmp/file5");
    EXPECT_EQ(r[1], "/tmp/file11");
    EXPECT_EQ(r[7], "/tmp/file4");
    EXPECT_EQ(r[8], "/tmp/file3");
    s.RemoveRecent("/tmp/file11");
    EXPECT_EQ(s.RecentFiles()[1], "/tmp/file10");
    EXPECT_EQ(s.RecentFiles().size(), 8u);
}

TEST_F(Profile, MemoryKeepsTheHundredLatestFiles) {
    Settings s(zqh::AppInstance());
    FileMemory m;
    for (int i = 0; i < 105; ++i) {
        m.cursor = DWORD(i);
        s.Remember("/data/f" + std::to_string(i), m);
    }
    m.cursor = 777;
    s.Remember("/data/f50", m); // already there: the same slot, now the latest
    FileMemory back;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(s.Recall("/data/f" + std::to_string(i), &back)) << i;
    ASSERT_TRUE(s.Recall("/data/f5", &back));
    EXPECT_EQ(back.cursor, 5u);
    ASSERT_TRUE(s.Recall("/data/f50", &back));
    EXPECT_EQ(back.cursor, 777u);
    m.cursor = 1;
    s.Remember("/data/new", m); // the oldest (f5) makes room, not the refreshed f50
    EXPECT_FALSE(s.Recall("/data/f5", &back));
    EXPECT_TRUE(s.Recall("/data/f50", &back));
    const std::string profile = zqvt::ReadFile(zqvt::ProfilePath());
    EXPECT_EQ(profile.find("Slot100"), std::string::npos);
    // Keys are hashes, so a path of any length has its memory.
    std::string longPath = "/" + std::string(300, 'd') + "/file";
    m.cursor = 12345;
    s.Remember(longPath, m);
    ASSERT_TRUE(s.Recall(longPath, &back));
    EXPECT_EQ(back.cursor, 12345u);
}

TEST_F(Profile, RecentFilesAndMemorySurviveARestart) {
    const std::string text = dir.Write("notes.txt", "one\ntwo\nthree\nfour\n");
    const std::string data = dir.Write("data.bin", zqvt::Counting(4096));
    {
        zqvt::Session user;
        ASSERT_NE(user.Open(text), nullptr);
        user.Key(VK_DOWN);
        user.Key(VK_DOWN);
        user.Key(VK_RIGHT);
        FileMemory dump;
        dump.mode = Mode::Dump;
        dump.record = 32;
        dump.mask = 1;
        ASSERT_NE(user.Open(data, &dump), nullptr);
        user.Key(VK_END, false, true);
    }

    // The profile's own bytes: both files, newest first, with their state.
    const std::string profile = zqvt::ReadFile(zqvt::ProfilePath());
    EXPECT_NE(profile.find("File1=" + FullPath(data)), std::string::npos) << profile;
    EXPECT_NE(profile.find("File2=" + FullPath(text)), std::string::npos) << profile;
    // Text, byte 9, and the 16 bytes a line that Hex will show it with.
    EXPECT_NE(profile.find(" 1 9 16 0 16 1 "), std::string::npos) << profile;
    EXPECT_NE(profile.find(" 3 4095 32 0 16 1 "), std::string::npos) << profile;

    // Batch runs read the profile and leave it as it was, however they move or show the files.
    for (const std::string& f : {text, data}) {
        zqvt::RunResult moved = zqvt::Run({"--dump", "--size", "60x4", "--mode", "binary",
                                           "--header", "3", "--keys", "PgDn Down", f});
        ASSERT_EQ(moved.status, 0) << moved.err;
        zqvt::RunResult plain = zqvt::Run({"--dump", "--size", "60x4", "--keys", "PgDn", f});
        ASSERT_EQ(plain.status, 0) << plain.err;
    }
    EXPECT_EQ(zqvt::ReadFile(zqvt::ProfilePath()), profile);

    // A new run of the user's kind finds both: the text at line 3, column 2; the dump at its end.
    zqvt::Session s;
    DocClient* t = s.Open(text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CurrentMode(), Mode::Text);
    EXPECT_EQ(+t->Settings().cursorByte, 9u);
    EXPECT_EQ(+t->Settings().currentLine, 2u);
    DocClient* d = s.Open(data);
    EXPECT_EQ(d->CurrentMode(), Mode::Dump);
    EXPECT_EQ(d->RequestedRecord(), 32);
    EXPECT_EQ(+d->Settings().cursorByte, 4095u);
    HMENU file = GetSubMenu(s.Frame()->Menu(), kFileMenu);
    char item[200] = "";
    GetMenuString(file, IDM_RECENT_FIRST, item, sizeof item, MF_BYCOMMAND);
    EXPECT_EQ(std::string(item), "&1 " + FullPath(data));
}

// Eight viewers that open and close files at the same time: every update of [Recent] and
// [Memory] is a read and then writes, and none of them is lost to another's.
TEST_F(Profile, ConcurrentViewersLoseNoSetting) {
    constexpr int kViewers = 8, kRounds = 10;
    auto memoryOf = [](int viewer, int round) {
        FileMemory m;
        m.mode = Mode::Fixed;
        m.cursor = DWORD(viewer * 1000 + round);
        return m;
    };
    auto fileOf = [](int viewer, int round) {
        return "/tmp/viewer" + std::to_string(viewer) + "/file" + std::to_string(round);
    };
    std::vector<pid_t> children;
    for (int v = 0; v < kViewers; ++v) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Settings s(zqh::AppInstance());
            for (int r = 0; r < kRounds; ++r) {
                s.Remember(fileOf(v, r), memoryOf(v, r));
                s.AddRecent("/tmp/viewer" + std::to_string(v));
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Settings s(zqh::AppInstance());
    int lost = 0;
    for (int v = 0; v < kViewers; ++v)
        for (int r = 0; r < kRounds; ++r) {
            FileMemory m;
            if (!s.Recall(fileOf(v, r), &m) || m.cursor != memoryOf(v, r).cursor) ++lost;
        }
    EXPECT_EQ(lost, 0) << "memory slots lost";
    std::vector<std::string> recent = s.RecentFiles();
    EXPECT_EQ(recent.size(), size_t(kViewers)) << testing::PrintToString(recent);
}

// A profile far larger than any the viewer writes is left alone: its values are not read (so
// no start waits on parsing it) and it is never replaced.
TEST_F(Profile, AnOversizedProfileIsIgnoredAndKept) {
    std::string big = "[Frame]\r\nMaximized=0\r\n[Pad]\r\n";
    while (big.size() <= size_t(ZQ_PROFILE_LIMIT))
        big += "k" + std::to_string(big.size()) + "=" + std::string(100, 'v') + "\r\n";
    {
        std::ofstream out(zqvt::ProfilePath(), std::ios::binary);
        out << big;
    }
    Settings s(zqh::AppInstance());
    EXPECT_TRUE(s.Placement().maximized) << "the default, not the file's 0";
    s.AddRecent("/tmp/one");
    EXPECT_TRUE(s.RecentFiles().empty());
    EXPECT_NE(s.OversizedMessage().find("larger than 1 MiB"), std::string::npos);
    const std::string f = dir.Write("t.txt", "text\n");
    zqvt::RunResult r = zqvt::Run({"--dump", "--size", "20x2", f});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zqtest.INI: larger than 1 MiB"), std::string::npos) << r.err;
    EXPECT_EQ(zqvt::ReadFile(zqvt::ProfilePath()), big);
}

// At start the viewer removes index files that killed viewers left in its folder, and only
// those: not a running view's, not other files.
TEST_F(Profile, AbandonedIndexFilesAreRemovedAtStart) {
    zqvt::Session session;
    FileMemory text;
    text.mode = Mode::Text;
    ASSERT_NE(session.Open(dir.Write("t.txt", "a\nb\n"), &text), nullptr);
    std::vector<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(zqh::HomeFolder()))
        before.push_back(e.path().filename().string());
    for (const char* name : {"99999998.tmp", "notes.tmp", "9999999x.tmp", "99999999.tmp.keep"}) {
        std::ofstream out(zqvt::HomePath(name));
        out << "left";
    }
    EXPECT_GE(RemoveAbandonedIndexFiles(), 1);
    EXPECT_FALSE(std::filesystem::exists(zqvt::HomePath("99999998.tmp")));
    for (const char* kept : {"notes.tmp", "9999999x.tmp", "99999999.tmp.keep"}) {
        EXPECT_TRUE(std::filesystem::exists(zqvt::HomePath(kept))) << kept;
        std::filesystem::remove(zqvt::HomePath(kept));
    }
    for (const std::string& name : before)
        EXPECT_TRUE(std::filesystem::exists(zqvt::HomePath(name))) << name << " is in use";
}

TEST_F(Profile, DamagedProfileNeverStopsTheProgram) {
    const std::string data = dir.Write("d.bin", zqvt::Counting(64));
    const std::string damaged[] = {
        std::string("\x00\xff\xfe[[[\n=\n\x01\x02", 12),
        "[Recent]\nFile1=relative/path\nFile2=\nFile3=" + data +
            "\n[Frame]\nPlacement=1,2\n"
            "SpeedBar=banana\n[Memory]\nSlot0=" +
            MemoryKey(FullPath(data)) + " 7 x\n",
        "[Memory]\nSlot0=" + MemoryKey(FullPath(data)) +
            " 3 999999 0 0 16 1 1\n"
            "[Frame]\nPlacement=-99999,0,99999,5\nMaximized=7\n",
        std::string(100000, '['),
    };
    for (const std::string& bytes : damaged) {
        std::ofstream(zqvt::ProfilePath(), std::ios::binary | std::ios::trunc) << bytes;
        zqvt::RunResult r = zqvt::Run({"--dump", "--size", "40x2", data});
        EXPECT_EQ(r.status, 0) << r.err;
        // Whatever the profile said, the bytes are shown (a cursor far away is brought back).
        EXPECT_NE(r.out.find("00000000"), std::string::npos) << r.out;
        zqvt::Session s;
        EXPECT_NE(s.Open(data), nullptr);
        for (const std::string& f : s.Frame()->Profile().RecentFiles())
            EXPECT_EQ(f[0], '/');
    }
}

// At first start the frame takes the screen and a document the whole frame; documents shown
// restored open at three quarters of the laid-out MDI client, and the choice is remembered.
TEST_F(Profile, TheFrameAndItsDocumentsOpenAtAUsableSize) {
    const std::string data = dir.Write("data.bin", zqvt::Counting(4096));
    zqh::Init("zqtest", 1024, 768);
    auto rectOf = [](HWND h) {
        RECT r{};
        GetClientRect(h, &r);
        return r;
    };
    for (bool maximized : {true, false}) {
        FramePlacement place = ::Settings(zqh::AppInstance()).Placement();
        EXPECT_EQ(place.maximized, maximized); // a frame that closed maximized opens so
        EXPECT_EQ(place.documentsMaximized, maximized);
        {
            ViewerSession session(zqh::AppInstance(), LayoutSet{}, place, false);
            ViewerFrame* frame = session.Frame();
            DocClient* d = frame->OpenDocument(data);
            session.Settle();
            ASSERT_NE(d, nullptr);
            const RECT screen = rectOf(GetDesktopWindow());
            RECT outer{};
            GetWindowRect(frame->hWnd, &outer);
            const RECT area = rectOf(frame->hWndClient);
            RECT doc{};
            GetWindowRect(d->parent->hWnd, &doc);
            if (maximized) {
                EXPECT_TRUE(IsZoomed(frame->hWnd));
                EXPECT_GE(outer.right - outer.left, screen.right);
                EXPECT_GE(outer.bottom - outer.top, screen.bottom);
                EXPECT_TRUE(IsZoomed(d->parent->hWnd));
                EXPECT_GE(d->Settings().recordLength, 16); // a hex line of many bytes
                // Shown restored from here on, as the user leaves it.
                SendMessage(frame->hWndClient, WM_MDIRESTORE, WPARAM(d->parent->hWnd), 0);
                ShowWindow(frame->hWnd, SW_RESTORE);
                session.Settle();
            } else {
                EXPECT_FALSE(IsZoomed(d->parent->hWnd));
                EXPECT_EQ(doc.right - doc.left, area.right * 3 / 4);
                EXPECT_EQ(doc.bottom - doc.top, area.bottom * 3 / 4);
            }
        }
        const std::string profile = zqvt::ReadFile(zqvt::ProfilePath());
        EXPECT_NE(profile.find("DocumentsMaximized=0"), std::string::npos) << profile;
    }
}

} // namespace

namespace {

TEST_F(Profile, EachFilesFontSizeIsRememberedAndAStrangeOneIgnored) {
    const std::string a = dir.Write("a.txt", "alpha\n"), b = dir.Write("b.txt", "beta\n");
    {
        zqvt::Session s;
        DocClient* d = s.Open(a);
        ASSERT_NE(d, nullptr);
        d->ApplyOptions(d->RequestedRecord(), 0, 16, 1, 24, d->LayoutName());
        s.Settle();
        SendMessage(d->parent->hWnd, WM_CLOSE, 0, 0);
        s.Settle();
        DocClient* e = s.Open(b);
        ASSERT_NE(e, nullptr);
        SendMessage(e->parent->hWnd, WM_CLOSE, 0, 0);
        s.Settle();
    }
    zqvt::Session s;
    DocClient* d = s.Open(a);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FontSize(), 24);
    DocClient* e = s.Open(b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->FontSize(), 16) << "the default";

    // A value that no dialog could have given is no font size.
    const std::string profile = zqvt::ReadFile(zqvt::ProfilePath());
    const size_t at = profile.find("=24");
    ASSERT_NE(at, std::string::npos) << profile;
    std::string damaged = profile;
    damaged.replace(at, 3, "=99999");
    std::ofstream(zqvt::ProfilePath(), std::ios::binary) << damaged;
    FileMemory m;
    ASSERT_TRUE(::Settings(zqh::AppInstance()).Recall(FullPath(a), &m));
    EXPECT_EQ(m.fontSize, 0);
}

TEST_F(Profile, TheNativeWindowsPlaceIsKeptAndAnImplausibleOneDropped) {
    FramePlacement p;
    p.nativeRect = RECT{120, 80, 920, 680};
    p.nativeValid = true;
    p.nativeMaximized = true;
    ::Settings(zqh::AppInstance()).SavePlacement(p);
    FramePlacement back = ::Settings(zqh::AppInstance()).Placement();
    ASSERT_TRUE(back.nativeValid);
    EXPECT_TRUE(EqualRect(&back.nativeRect, &p.nativeRect));
    EXPECT_TRUE(back.nativeMaximized);
    for (RECT bad : {RECT{0, 0, 10, 10}, RECT{0, 0, 100000, 600}, RECT{900, 0, 100, 600}}) {
        p.nativeRect = bad;
        ::Settings(zqh::AppInstance()).SavePlacement(p);
        EXPECT_FALSE(::Settings(zqh::AppInstance()).Placement().nativeValid);
    }
}

} // namespace
