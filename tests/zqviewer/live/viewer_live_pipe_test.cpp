// The viewer live on a pipe: a FIFO given as the file opens a window at once, its lines
// appear as the writer writes them (the window follows), the client area then equals batch
// mode's snapshot of the same lines at their end, F1 opens the Keys window, and the copy
// leaves nothing in the viewer's folder.
#include "viewer_live.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using viewer_live::ChildEnv;
using viewer_live::Crop;
using viewer_live::Folder;
using viewer_live::LiveViewer;
using viewer_live::Missing;
using viewer_live::ReadPng;

std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "pipe line " + std::to_string(i) + "\n";
    return s;
}

// A window closed by Alt+F4 is gone before xdotool lets the keys go, which leaves them down at
// the server; the next window would take them, on getting the focus, for a key press of its
// own.
void ReleaseKeys() {
    live::Run({"xdotool", "keyup", "Alt_L", "F4", "F1", "Escape"});
}

TEST(ViewerLivePipe, AFifoIsFollowedAndF1ShowsTheKeys) {
    if (const std::string why = Missing(); !why.empty()) GTEST_SKIP() << why;
    ReleaseKeys();
    Folder home, files;
    const std::string fifo = files.path + "/log.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // The window opens with no writer on the pipe yet.
    LiveViewer v;
    ASSERT_TRUE(v.Start({"--size", "40x10", fifo}, home.path)) << v.why;
    live::Process& viewer = v.process;
    const std::string window = v.window;

    // Batch mode's picture of the same lines at their end.
    const std::string content = Lines(1, 30) + Lines(31, 60);
    const std::string same = files.path + "/same.log", png = files.path + "/batch.png";
    std::ofstream(same) << content;
    live::RunResult batch = live::Run({ZQ_VIEWER, "--snapshot", png, "--size", "40x10", "--keys",
                                       "Ctrl+End", "--mode", "text", same},
                                      ChildEnv(files.path));
    ASSERT_EQ(batch.status, 0) << batch.err;
    live::Image snapshot;
    ASSERT_TRUE(ReadPng(png, &snapshot));
    const std::vector<uint8_t> wanted = Crop(snapshot, v.cx, v.cy, v.cw, v.ch);
    ASSERT_FALSE(wanted.empty());

    // Written in two parts, the second while the window shows the first. A reader that went
    // away is a failure to report, not a signal that ends the test.
    signal(SIGPIPE, SIG_IGN);
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string first = Lines(1, 30), second = Lines(31, 60);
    ASSERT_EQ(::write(writer, first.data(), first.size()), ssize_t(first.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(::write(writer, second.data(), second.size()), ssize_t(second.size()))
        << "the viewer stopped reading: " << viewer.Stderr();
    EXPECT_TRUE(v.Shows(wanted, 10000))
        << "the live window did not come to show the pipe's last lines";
    // Nothing in the viewer's folder holds the copy by name.
    for (const auto& e : std::filesystem::directory_iterator(home.path))
        EXPECT_NE(e.path().filename().string().rfind("pipe-", 0), 0u) << e.path();

    live::Run({"xdotool", "windowfocus", "--sync", window});
    live::Run({"xdotool", "key", "--window", window, "F1"});
    live::RunResult keys =
        live::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Keys$"}, {}, 10000);
    EXPECT_EQ(keys.status, 0) << "no Keys window after F1";
    const std::string dialog = keys.out.substr(0, keys.out.find('\n'));
    if (!dialog.empty()) live::Run({"xdotool", "key", "--window", dialog, "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    live::Run({"xdotool", "key", "--window", window, "alt+F4"});
    EXPECT_EQ(viewer.Wait(10000), 0) << viewer.Stderr();
    ReleaseKeys();
    ::close(writer);
}

} // namespace
