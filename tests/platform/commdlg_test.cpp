// The open-file dialog, driven by typed text and Enter: the path it returns, what it lists,
// folders and patterns typed into it, its refusals, and the hook that sees its messages.
#include "dlg_fixture.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What Hook records during a test, plus one switch the test sets for it. Hook is a plain callback
// with no place for captured state, so it reaches this record through g_log.
struct HookLog {
    std::vector<UINT> messages;
    LPARAM initParam = 0;
    HWND dialog = 0;
    bool swallowOk = false;
};
// Points at the fixture's own log from the end of SetUp until the start of TearDown. With null
// here Hook does nothing, so a late message cannot write to a log that is gone.
HookLog* g_log = nullptr;

// Returns 0 to leave a message to the dialog and 1 to claim it. Messages are logged before that
// choice, so a swallowed OK is recorded too.
UINT Hook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!g_log) return 0;
    g_log->messages.push_back(msg);
    if (msg == WM_INITDIALOG) {
        g_log->initParam = lParam;
        g_log->dialog = dlg;
    }
    if (msg == WM_COMMAND && wParam == IDOK && g_log->swallowOk) return 1;
    return 0;
}

// Entries come back in the order the list box holds them. LB_GETTEXT is given no buffer size, so
// an entry must fit 256 bytes with its terminator. A zero or negative count gives an empty vector.
std::vector<std::string> ListItems(HWND dlg, int id) {
    std::vector<std::string> out;
    int n = (int)SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char buffer[256];
        SendDlgItemMessage(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)buffer);
        out.push_back(buffer);
    }
    return out;
}

std::string ItemText(HWND dlg, int id) {
    char buffer[256] = "";
    GetDlgItemText(dlg, id, buffer, sizeof buffer);
    return buffer;
}

class OpenFileTest : public ::testing::Test {
  protected:
    // Script steps and message boxes live in the harness, outside the fixture, so both are cleared
    // before each case. The record built here is valid as it stands, and a test changes only the
    // fields it is about.
    void SetUp() override {
        zqh::ClearScript();
        zqh::ClearMessageBoxes();
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/zq-open-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The mixed case is deliberate test data: "*.txt" has to find notes.TXT as well as
        // readme.txt.
        for (const char* name : {"readme.txt", "data.bin", "IMAGE.BMP", "notes.TXT"})
            std::ofstream(dir + "/" + name) << "x";
        fs::create_directory(dir + "/sub");
        std::ofstream(dir + "/sub/inner.txt") << "y";
        char cwd[4096];
        startCwd = getcwd(cwd, sizeof cwd);
        memset(file, 0, sizeof file);
        ofn = OPENFILENAME{};
        ofn.lStructSize = sizeof(OPENFILENAME);
        ofn.lpstrFilter = kFilter;
        // Filters count from 1, so this selects the first pair of kFilter, "*.txt".
        ofn.nFilterIndex = 1;
        // One buffer serves both ways: the dialog takes its initial name from it and writes the
        // chosen path to it. All zeros means no initial name.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = dir.c_str();
        ofn.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        g_log = &log;
    }
    void TearDown() override {
        g_log = nullptr;
        zqh::ClearScript();
        HWND top =
            CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
        // The focus rests on a window of the fixture's own while the keys are released, whatever
        // the test left behind.
        SetFocus(top);
        zqdlg::ReleaseKeys();
        DestroyWindow(top);
        // The working folder is restored before the temporary folder is deleted, so the process is
        // not left in a removed directory.
        if (chdir(startCwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << startCwd;
        fs::remove_all(dir);
    }
    // A step of the user: runs with the dialog active.
    void Then(std::function<void(HWND)> step) {
        // Steps are queued before GetOpenFileName and run while that call is in progress. The
        // active window is therefore looked up when the step runs, not when it is queued.
        zqh::Script([step] { step(GetActiveWindow()); });
    }

    // Pairs of description and pattern, each ended by a zero. The literal's own terminator
    // supplies the second zero that ends the whole list.
    static constexpr char kFilter[] = "Text files\0*.txt\0Pictures\0*.bmp;*.dib\0All\0*.*\0";
    std::string dir, startCwd;
    char file[128];
    OPENFILENAME ofn{};
    HookLog log;
};

TEST_F(OpenFileTest, TypedNameAndEnterGiveThePathAndTheHookSeesTheDialog) {
    ofn.Flags |= OFN_ENABLEHOOK | OFN_FILEMUSTEXIST;
    ofn.lpfnHook = Hook;
    char title[16];
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    // Control numbers used by these steps: 0x480 is the name field, 0x460 the file list, 0x461 the
    // folder list and 0x440 the current folder.
    Then([&](HWND dlg) {
        EXPECT_EQ(dlg, log.dialog);
        char caption[32];
        GetWindowText(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Open") << "no title given";
        EXPECT_EQ(ItemText(dlg, 0x480), "*.txt") << "an empty name shows the pattern";
        EXPECT_EQ(ListItems(dlg, 0x460), (std::vector<std::string>{"notes.TXT", "readme.txt"}));
        EXPECT_EQ(ListItems(dlg, 0x461), (std::vector<std::string>{"[..]", "[sub]"}));
        zqh::TypeText("readme.txt\n");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), dir + "/readme.txt");
    // The offset is the index of the name within the path: the folder's length plus one for the
    // slash.
    EXPECT_EQ(ofn.nFileOffset, dir.size() + 1);
    // The extension offset points just past the dot, so the rest of the buffer reads "txt".
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "txt");
    EXPECT_STREQ(title, "readme.txt");
    EXPECT_EQ(log.initParam, (LPARAM)&ofn) << "WM_INITDIALOG carries the caller's record";
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages.front(), WM_INITDIALOG);
    auto has = [&](UINT m) {
        return std::find(log.messages.begin(), log.messages.end(), m) != log.messages.end();
    };
    EXPECT_TRUE(has(WM_COMMAND)) << "the hook sees the dialog's commands";
    EXPECT_TRUE(has(WM_DESTROY)) << "and its end, before GetOpenFileName returns";
    EXPECT_FALSE(IsWindow(log.dialog));
    char cwd[4096];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), startCwd) << "OFN_NOCHANGEDIR";
}

TEST_F(OpenFileTest, TypedNameIsTheFileOfThatName) {
    ofn.Flags |= OFN_FILEMUSTEXIST;
    // A backslash is an ordinary character in a Linux file name. This makes one file directly in
    // dir, next to the sub/inner.txt from SetUp, so only the returned path tells which was chosen.
    std::ofstream(dir + "/sub\\inner.txt") << "own";
    Then([&](HWND) { zqh::TypeText("sub\\inner.txt\n"); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), dir + "/sub\\inner.txt") << "not sub/inner.txt";
}

TEST_F(OpenFileTest, InitialNameAndTitleArePassedThrough) {
    strcpy(file, "given.txt");
    ofn.lpstrTitle = "Pick one";
    // The second filter pair, "*.bmp;*.dib", is in force, yet the given name is shown in place of
    // the pattern.
    ofn.nFilterIndex = 2;
    Then([&](HWND dlg) {
        char caption[32];
        GetWindowText(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Pick one");
        EXPECT_EQ(ItemText(dlg, 0x480), "given.txt");
        EXPECT_EQ(ListItems(dlg, 0x460), std::vector<std::string>{"IMAGE.BMP"})
            << "patterns match without regard to case";
        // Enter alone accepts the name already in the field.
        zqh::TypeText("\n");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn)) << "a file that need not exist";
    EXPECT_EQ(std::string(file), dir + "/given.txt");
}

// Each step ends in Enter, and the next one checks what that Enter did to the dialog that is still
// open. Only the third entry names a file and ends the call.
TEST_F(OpenFileTest, FoldersAndPatternsTypedStayInTheDialog) {
    Then([&](HWND dlg) {
        zqh::TypeText("*.bin\n");
        (void)dlg;
    });
    Then([&](HWND dlg) {
        EXPECT_EQ(ListItems(dlg, 0x460), std::vector<std::string>{"data.bin"});
        EXPECT_EQ(ItemText(dlg, 0x480), "*.bin");
        zqh::TypeText("sub\n");
    });
    Then([&](HWND dlg) {
        EXPECT_EQ(ItemText(dlg, 0x440), dir + "/sub");
        // The folder changed but the typed pattern stayed: sub holds only inner.txt, which "*.bin"
        // does not match.
        EXPECT_TRUE(ListItems(dlg, 0x460).empty()) << "still *.bin";
        zqh::TypeText("inner.txt\n");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), dir + "/sub/inner.txt");
}

TEST_F(OpenFileTest, CancelAndRefusalsLeaveTheCallersBufferAlone) {
    strcpy(file, "keep.me");
    Then([&](HWND) { zqh::KeyDown(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "keep.me");
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelling is no error";

    // A file that must exist and does not: a message, and the dialog stays.
    ofn.Flags |= OFN_FILEMUSTEXIST;
    Then([&](HWND) { zqh::TypeText("missing.txt\n"); });
    // The refusal leaves the dialog running, so a second step must press Escape or the call would
    // not return.
    Then([&](HWND dlg) {
        EXPECT_TRUE(IsWindow(dlg));
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_NE(zqh::MessageBoxes()[0].text.find("missing.txt"), std::string::npos);

    // A path longer than the buffer is refused, not cut.
    ofn.Flags &= ~(DWORD)OFN_FILEMUSTEXIST;
    // Room for the folder and four more bytes, while "/readme.txt" and its terminator need twelve.
    // No Escape is queued after the name, because this refusal ends the call by itself.
    ofn.nMaxFile = (DWORD)dir.size() + 4;
    Then([&](HWND) { zqh::TypeText("readme.txt\n"); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    EXPECT_STREQ(file, "keep.me");
}

TEST_F(OpenFileTest, HookThatHandlesOkKeepsTheDialogOpen) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
    log.swallowOk = true;
    Then([&](HWND) { zqh::TypeText("readme.txt\n"); });
    // This step is reached only because the swallowed OK left the dialog up; Escape then ends the
    // call with a false result.
    Then([&](HWND dlg) {
        EXPECT_TRUE(IsWindow(dlg));
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

// Each record is wrong in one respect, the others being copied from the good one. No step is
// queued, since the calls must fail before a dialog waits for input.
TEST_F(OpenFileTest, BadRecordsFail) {
    EXPECT_FALSE(GetOpenFileName(nullptr));
    OPENFILENAME bad = ofn;
    bad.lStructSize = 10;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    bad = ofn;
    bad.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileName(&bad));
    bad = ofn;
    bad.Flags |= OFN_ENABLETEMPLATE;
    bad.hInstance = zqh::AppInstance();
    // A template number that the program's resources do not hold, hence the error for a resource
    // not found.
    bad.lpTemplateName = MAKEINTRESOURCE(4711);
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_FINDRESFAILURE);
}

} // namespace
