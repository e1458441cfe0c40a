// File > Save selection as...: the bytes written equal dd's of the same range while the window
// goes on answering keys, Escape cancels and leaves no file, replacing a file asks first, and
// the viewed file itself is never written over.
#include "find_viewer_fixture.h"
#include "selection/save_dialog.h"

#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace zqft {
namespace {

// A file whose every 8-byte word holds its own offset: any shifted or lost block shows.
void WriteWords(const std::string& path, unsigned long long size) {
    // Writes blocks of 65,536 words, 524,288 bytes each. The stream is not checked, so a failed
    // write would only show in the later comparisons.
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned long long> block(1 << 16);
    for (unsigned long long at = 0; at < size;) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = at + 8 * i;
        // The last block is cut to what remains: for 110,000,000 bytes, 209 full blocks cover
        // 109,576,192 and the last write is 423,808 bytes.
        const size_t n = size_t(std::min<unsigned long long>(size - at, block.size() * 8));
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        at += n;
    }
}

// Lists a folder's entries, hidden ones included, so a leftover partial file under any name fails
// an exact comparison. Sorted because readdir promises no order; a folder that cannot be opened
// gives an empty list.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveSelection : public ViewerTest {
  protected:
    bool Exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
};

TEST_F(SaveSelection, AHundredMegabytesEqualDdWhileTheWindowAnswersKeys) {
    Open("words.bin", "", Mode::Hex);
    // The start is not a multiple of 8 (12345 = 8 * 1543 + 1), so the range begins inside a word,
    // and it ends at 100,012,345, short of the file's end.
    const unsigned long long size = 110'000'000, start = 12345, length = 100'000'000;
    WriteWords(path, size);
    // The file was opened empty and filled behind the document's back, so the document must take
    // it up again before the range is selected.
    doc->Reestablish();
    Settle();
    doc->Select(start, start + length);
    const std::string target = dir.Path("range.bin");
    ASSERT_TRUE(doc->SaveSelectionTo(target));
    int answered = 0, steps = 0;
    // The step limit keeps a save that never finishes from hanging the test; the check after the
    // loop then fails instead.
    while (doc->Saving() && steps < 1000000) {
        const DWORD before = S().cursorByte;
        Press(VK_DOWN);
        // Counted only if the save is still running after the key, so a key answered once the
        // writing is over proves nothing and is left out.
        if (doc->Saving() && S().cursorByte != before) ++answered;
        Pass();
        ++steps;
        if (doc->Saving() && steps == 3) {
            EXPECT_TRUE(Contains(Status(), "Saving 100,000,000 bytes to range.bin: ")) << Status();
        }
    }
    EXPECT_FALSE(doc->Saving());
    EXPECT_GT(answered, 2) << "keys were answered while it wrote";
    EXPECT_TRUE(Contains(Status(), "Saved 100,000,000 bytes to range.bin")) << Status();
    const std::string dd = dir.Path("dd.bin");
    // With skip_bytes and count_bytes, dd takes skip and count as bytes and not as blocks of 1M.
    // The quotes keep a path with spaces in one piece.
    const std::string command = "dd if='" + path + "' of='" + dd +
                                "' iflag=skip_bytes,count_bytes skip=" + std::to_string(start) +
                                " count=" + std::to_string(length) + " bs=1M status=none";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::system(("cmp -s '" + dd + "' '" + target + "'").c_str()), 0);
    EXPECT_EQ(Names(dir.Path("")), (std::vector<std::string>{"dd.bin", "range.bin", "words.bin"}));
}

TEST_F(SaveSelection, EscapeCancelsAndLeavesNoFile) {
    Open("words.bin", "", Mode::Hex);
    WriteWords(path, 64'000'000);
    doc->Reestablish();
    Settle();
    doc->Select(0, 64'000'000);
    const std::string target = dir.Path("cut.bin");
    ASSERT_TRUE(doc->SaveSelectionTo(target));
    Pass();
    Pass();
    // Escape must arrive while the save runs: with no save under way it would end the selection
    // instead, as the second Escape below does.
    ASSERT_TRUE(doc->Saving());
    Press(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(doc->Saving());
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ(Names(dir.Path("")), (std::vector<std::string>{"words.bin"}));
    EXPECT_TRUE(Contains(Status(), "Save cancelled")) << Status();
    // The selection is still there; a second Escape ends it.
    EXPECT_TRUE(doc->Selection().active);
    Press(VK_ESCAPE);
    EXPECT_FALSE(doc->Selection().active);
    // Closing the window during a save cancels it too.
    doc->Select(0, 64'000'000);
    ASSERT_TRUE(doc->SaveSelectionTo(target));
    Pass();
    SendMessage(doc->parent->hWnd, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_EQ(Names(dir.Path("")), (std::vector<std::string>{"words.bin"}));
}

TEST_F(SaveSelection, ReplacingAsksAndTheViewedFileIsRefused) {
    Open("data.bin", zqvt::Counting(1000), Mode::Hex);
    doc->Select(16, 48);
    const std::string old = dir.Write("old.bin", "old contents");
    // Runs the command once with the given path and message box answers. Boxes are cleared first,
    // so the counts checked afterwards belong to this call alone, and the answers and dialog steps
    // are set up before the command is sent.
    auto saveAs = [&](const std::string& name, std::vector<int> answers) {
        zqh::ClearMessageBoxes();
        for (int a : answers)
            zqh::ScriptMessageBoxAnswer(a);
        Then([=](HWND dlg) {
            SetDlgItemText(dlg, IDC_SAVE_PATH, name.c_str());
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
            // The dialog stays open after a refusal or a No: cancel it then.
            zqh::Script([] {
                // Escape is sent only if the save dialog is still the active window; after a
                // successful save it would reach the viewer and could end the selection that later
                // calls need.
                if (HWND d = GetActiveWindow(); d && GetDlgItem(d, IDC_SAVE_PATH)) {
                    zqh::KeyDown(VK_ESCAPE);
                    zqh::KeyUp(VK_ESCAPE);
                }
            });
        });
        SendMessage(frame->hWnd, WM_COMMAND, IDM_SAVE_SELECTION, 0);
        Settle();
        zqh::ClearScript();
    };
    saveAs("old.bin", {IDNO}); // relative: in the viewed file's folder
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(zqh::MessageBoxes()[0].text, "old.bin already exists"))
        << zqh::MessageBoxes()[0].text;
    EXPECT_EQ(zqvt::ReadFile(old), "old contents");
    saveAs(old, {IDYES});
    // The range is half-open: bytes 16 to 47, 32 in all, replace the 12 old ones.
    EXPECT_EQ(zqvt::ReadFile(old), zqvt::Counting(48).substr(16));

    saveAs(path, {});
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(zqh::MessageBoxes()[0].text, "is the file being viewed"))
        << zqh::MessageBoxes()[0].text;
    const std::string link = dir.Path("link.bin");
    // The link's path differs from the viewed file's, so comparing names alone would miss that
    // both are the same file.
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    saveAs(link, {});
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(zqh::MessageBoxes()[0].text, "is the file being viewed"));
    // Checked after both attempts, direct and through the link, since either could have cut the
    // file down to the 32 selected bytes.
    EXPECT_EQ(zqvt::ReadFile(path), zqvt::Counting(1000));

    saveAs(dir.Path("no/such/folder/x.bin"), {});
    ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(zqh::MessageBoxes()[0].text, "does not exist"));
}

} // namespace
} // namespace zqft
