// The open-file dialog object: the record it fills from the caller's settings, the status bit
// Go sets and the bits it keeps, the dialog's messages reaching the object through the hook,
// and the dialog as the user sees it.
#include "desk_test_support.h"
#include "dlg_fixture.h"

#include <cstddef>
#include <string>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using zqdt::Alive;
using zqdt::InRing;

// Records the messages the hook hands it, and leaves every one to the common dialog.
class Watched : public zqdt::Counted<OPENFILE> {
  public:
    using Counted::Counted;
    LRESULT InitDialog(WORD, LONG lp) override {
        initParam = lp;
        return C_MODAL::InitDialog(0, lp);
    }
    LRESULT Command(UINT id, UINT control, UINT code, LONG lp) override {
        commands->push_back(id);
        return OPENFILE::Command(id, control, code, lp);
    }
    LONG initParam = 0;
    // Must be set before Go, because Command writes through it as soon as the hook delivers the
    // first command.
    std::vector<UINT>* commands = nullptr;
};

class OpenFile : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // mkdtemp overwrites the X's in place, so this has to be a writable array. Each test gets
        // a folder of its own.
        char tmpl[] = "/tmp/zq-openfile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* name : {"readme.txt", "notes.txt", "data.bin"})
            std::ofstream(dir + "/" + name) << "x";
        // Zeroing leaves the file name and caption empty, and that is what makes the constructor
        // fill in "*.*" and "Open".
        std::memset(&s, 0, sizeof s);
        std::strcpy(s.initialDir, dir.c_str());
        static const char kFilter[] = "Text files\0*.txt\0All files\0*.*\0";
        // The list is made of descriptions and patterns separated by zero bytes, so strcpy would
        // stop after "Text files". sizeof counts the literal's implicit terminator as well, so the
        // copy includes the double zero that ends the list.
        std::memcpy(s.filter, kFilter, sizeof kFilter);
    }
    void TearDown() override {
        // The base class goes first, so that the windows and objects are gone before the folder is
        // removed.
        DialogTest::TearDown();
        fs::remove_all(dir);
    }
    std::string dir;
    // The dialog object keeps pointers to both records and the dialog writes its result through
    // them, so they must outlive the object. As members of the fixture they do.
    OPENFILE_STRUCT s;
    tagOFN ofn;
};

TEST_F(OpenFile, ConstructorFillsTheRecordFromTheSettings) {
    s.status = 0xFE; // bit 0 clear already; 1..7 are the caller's
    // Filled with a non-zero pattern so that the zero checks below show the constructor cleared
    // the record, not that it happened to be zero.
    std::memset(&ofn, 0x5A, sizeof ofn);
    auto* dlg = new OPENFILE(main, 77, s, ofn, OFN_ENABLEHOOK | OFN_NOCHANGEDIR);
    EXPECT_STREQ(s.file, "*.*") << "an empty name becomes the pattern of everything";
    EXPECT_STREQ(s.caption, "Open");
    EXPECT_EQ(s.status, 0xFE);
    EXPECT_EQ(dlg->ofn, &ofn);
    EXPECT_EQ(dlg->openStruct, &s);
    EXPECT_EQ(ofn.lStructSize, sizeof(tagOFN));
    EXPECT_EQ(ofn.hwndOwner, hwnd);
    EXPECT_EQ(ofn.hInstance, zqh::AppInstance());
    // These comparisons are of addresses: the record points into the caller's settings and holds
    // no copies, so the chosen name lands directly in s.file.
    EXPECT_EQ(ofn.lpstrFilter, s.filter);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(ofn.lpstrFile, s.file);
    EXPECT_EQ(ofn.nMaxFile, 128u);
    EXPECT_EQ(ofn.lpstrInitialDir, s.initialDir);
    EXPECT_EQ(ofn.lpstrTitle, s.caption);
    EXPECT_EQ(ofn.Flags, DWORD(OFN_ENABLEHOOK | OFN_NOCHANGEDIR));
    // This is how the hook gets from a dialog window back to its object.
    EXPECT_EQ(ofn.lCustData, reinterpret_cast<LPARAM>(dlg));
    EXPECT_EQ(ofn.lpfnHook, &OFNGLOBALMSGHANDLER);
    EXPECT_EQ(ofn.lpTemplateName, MAKEINTRESOURCE(77));
    // Everything else was zeroed: no custom filter, file title or default extension.
    EXPECT_EQ(ofn.lpstrCustomFilter, nullptr);
    EXPECT_EQ(ofn.nMaxCustFilter, 0u);
    EXPECT_EQ(ofn.lpstrFileTitle, nullptr);
    EXPECT_EQ(ofn.nMaxFileTitle, 0u);
    EXPECT_EQ(ofn.lpstrDefExt, nullptr);
    EXPECT_EQ(ofn.nFileOffset, 0);
    // Go was never called, so no window will delete the object and the parent has to.
    main->DeleteMe(dlg);

    // A name that is there already stays as it is; a set bit 0 is cleared.
    std::strcpy(s.file, "given.txt");
    std::strcpy(s.caption, "Pick a file");
    s.status = 0x81;
    dlg = new OPENFILE(main, 0, s, ofn, 0);
    EXPECT_STREQ(s.file, "given.txt");
    EXPECT_STREQ(s.caption, "Pick a file");
    // 0x81 is binary 1000 0001; clearing bit 0 leaves 0x80, with the caller's top bit intact.
    EXPECT_EQ(s.status, 0x80);
    main->DeleteMe(dlg);
}

TEST_F(OpenFile, TextsWithoutTerminatorAreCutToTheirBuffers) {
    // None of the three buffers holds a zero byte now, so a plain string function would run past
    // its end.
    std::memset(s.file, 'f', sizeof s.file);
    std::memset(s.caption, 'c', sizeof s.caption);
    std::memset(s.filter, 'p', sizeof s.filter);
    auto* dlg = new OPENFILE(main, 0, s, ofn, OFN_NOCHANGEDIR);
    // One byte of each buffer goes to the terminator: 128 bytes leave 127 characters, and 64 leave
    // 63.
    EXPECT_EQ(std::strlen(s.file), 127u);
    EXPECT_EQ(std::strlen(s.caption), 63u);
    // A filter list ends with two zero bytes, so both of the last bytes must be zero.
    EXPECT_EQ(s.filter[sizeof s.filter - 2], 0) << "the filter list ends inside the record";
    EXPECT_EQ(s.filter[sizeof s.filter - 1], 0);
    main->DeleteMe(dlg);
}

// The filter list is the application's to the end of its record: a list that ends inside is
// never cut, and one that does not is ended at the end of the record the application gave.
TEST_F(OpenFile, AFilterListEndsWhereTheApplicationsRecordEnds) {
    std::memset(s.filter, 'x', sizeof s.filter);
    const char shortList[] = "Text\0*.txt\0";
    std::memcpy(s.filter, shortList, sizeof shortList);
    auto* dlg = new OPENFILE(main, 0, s, ofn, OFN_NOCHANGEDIR);
    EXPECT_EQ(s.filter[sizeof s.filter - 2], 'x') << "an ended list is left as it is";
    EXPECT_EQ(s.filter[sizeof s.filter - 1], 'x');
    main->DeleteMe(dlg);

    // A larger record, laid out the same, whose list runs past the first 256 bytes.
#pragma pack(push, 1)
    struct Larger {
        OPENFILE_STRUCT base;
        char more[512];
    } larger{};
#pragma pack(pop)
    std::string list;
    for (int i = 0; list.size() < 600; ++i)
        list += "Kind " + std::to_string(i) + '\0' + "*.k" + std::to_string(i) + '\0';
    list += '\0';
    ASSERT_LT(list.size(), sizeof larger - offsetof(OPENFILE_STRUCT, filter));
    std::memcpy(larger.base.filter, list.data(), list.size());
    dlg = new OPENFILE(main, 0, larger.base, ofn, OFN_NOCHANGEDIR, sizeof larger);
    EXPECT_EQ(std::string(ofn.lpstrFilter, list.size()), list);
    main->DeleteMe(dlg);
    // Not ended at all: ended at the end of the larger record, not inside it.
    std::memset(larger.base.filter, 'p', sizeof larger - offsetof(OPENFILE_STRUCT, filter));
    dlg = new OPENFILE(main, 0, larger.base, ofn, OFN_NOCHANGEDIR, sizeof larger);
    EXPECT_EQ(larger.base.filter[sizeof larger.base.filter - 2], 'p');
    EXPECT_EQ(larger.more[sizeof larger.more - 2], 0);
    EXPECT_EQ(larger.more[sizeof larger.more - 1], 0);
    main->DeleteMe(dlg);
}

TEST_F(OpenFile, HookRoutesTheDialogsMessagesAndTheDialogKeepsItsOwnButtons) {
    s.status = 0xA4;
    std::vector<UINT> commands;
    auto* dlg = new Watched(main, 0, s, ofn, OFN_ENABLEHOOK | OFN_NOCHANGEDIR);
    dlg->commands = &commands;
    Then([&](HWND d) {
        EXPECT_EQ(dlg->hWnd, d) << "bound through lCustData";
        EXPECT_EQ(zqdt::Text(d), "Open");
        EXPECT_EQ(zqdt::ItemText(d, edt1), "*.*");
        std::string png = zqdt::OutputFolder() + "/open_file_dialog.png";
        EXPECT_TRUE(zqh::WritePng(d, png)) << png;
        // The bare name replaces "*.*"; the dialog completes it with the initial folder, so the
        // record receives the full path.
        SetDlgItemText(d, edt1, "readme.txt");
        zqh::KeyDown(VK_RETURN);
    });
    EXPECT_EQ(dlg->Go(), 1);
    EXPECT_EQ(std::string(s.file), dir + "/readme.txt");
    // 0xA4 is binary 1010 0100. Success sets bit 0 and gives 0xA5.
    EXPECT_EQ(s.status, 0xA5) << "bit 0 set, the others kept";
    ASSERT_FALSE(commands.empty());
    EXPECT_NE(std::find(commands.begin(), commands.end(), UINT(IDOK)), commands.end())
        << "the object saw the OK command and left it to the dialog";
    EXPECT_EQ(Alive(), 0) << "deleted while the dialog's window went, before Go returned";
    EXPECT_EQ(main->children, nullptr);
}

TEST_F(OpenFile, CancelClearsBitZeroAndAnUnhookedObjectStaysInTheRing) {
    s.status = 0x03;
    std::strcpy(s.file, "keep.txt");
    // OFN_ENABLEHOOK is left out on purpose: nothing binds the object to the dialog's window, so
    // the end of that window does not delete it.
    auto* dlg = new zqdt::Counted<OPENFILE>(main, 0, s, ofn, OFN_NOCHANGEDIR);
    Then([](HWND) { zqh::KeyDown(VK_ESCAPE); });
    EXPECT_EQ(dlg->Go(), 0);
    // 0x03 loses bit 0 and keeps bit 1.
    EXPECT_EQ(s.status, 0x02);
    EXPECT_STREQ(s.file, "keep.txt");
    // Without the hook the dialog never knew the object: it is the application's to remove.
    EXPECT_TRUE(InRing(main, dlg));
    main->DeleteMe(dlg);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(OpenFile, IdleTasksGoOnWhileTheUserPicksAFile) {
    std::vector<std::string> log;
    zqbt::Stepper task(&log, "T");
    task.onStep = [&](WORD id) {
        // Ending the task at a fixed step gives an exact number to compare, and leaves the desk no
        // pointer to this local object.
        if (task.steps == 40) desk->EndThread(&task, id);
    };
    desk->BeginThread(&task, 1);
    auto* dlg = new OPENFILE(main, 0, s, ofn, OFN_ENABLEHOOK | OFN_NOCHANGEDIR);
    int steps = -1;
    Then([&](HWND) {
        steps = task.steps;
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(dlg->Go(), 0);
    EXPECT_EQ(steps, 40);
}

TEST_F(OpenFile, ChosenPathLongerThanTheRecordFails) {
    // 128 bytes hold 127 characters: a longer path is refused rather than cut.
    std::string deep = dir;
    // The folder made by mkdtemp has 23 characters and each round adds 7, so the loop stops at
    // 121. With the 21 characters of "/long-enough-name.txt" the path comes to 142, well over 127.
    while (deep.size() < 120)
        deep += "/deeper";
    fs::create_directories(deep);
    std::ofstream(deep + "/long-enough-name.txt") << "x";
    std::strcpy(s.initialDir, deep.c_str());
    s.status = 0x01;
    auto* dlg = new OPENFILE(main, 0, s, ofn, OFN_ENABLEHOOK | OFN_NOCHANGEDIR);
    Then([](HWND d) {
        SetDlgItemText(d, edt1, "long-enough-name.txt");
        zqh::KeyDown(VK_RETURN);
    });
    // The user did confirm a file, yet Go gives 0 as for Cancel, and bit 0 ends up clear.
    EXPECT_EQ(dlg->Go(), 0);
    EXPECT_EQ(s.status, 0x00);
    // Even after the failure the name is terminated within its 128 bytes.
    EXPECT_LT(std::strlen(s.file), sizeof s.file);
}

} // namespace
