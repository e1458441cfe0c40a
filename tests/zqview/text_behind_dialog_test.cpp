// A text view that asks for its index task while a modal dialog runs (the dialog's loop, not
// the desk's, takes the request out of the queue): the index is finished all the same, whether
// the dialog waits long enough for it or is closed at once.
#include "../zqbase/dlg_fixture.h"
#include "text_view.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

constexpr WORD kTemplate = 610;
constexpr UINT kOptions = 40;

// The document window: its Options command runs a modal dialog, as the host's does.
class Document : public C_MSG {
  public:
    explicit Document(C_OBJ* owner) : C_MSG(owner) {}
    LRESULT Command(UINT id, UINT, UINT, LONG) override {
        if (id != kOptions) return MSG_NOT_HANDLED;
        (new C_MODAL(this, kTemplate))->Go();
        return 0;
    }
};

class TextBehindDialog : public zqdt::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Template(kTemplate, {{"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10,
                              50, 40, 14}});
        doc = new Document(main);
        CreateWindow("ZqDlgMain", "doc", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, hwnd, 0,
                     zqh::AppInstance(), doc);
        folder =
            std::filesystem::temp_directory_path() / ("zq-text-dialog-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "lines.txt").string();
        Append(0, kLines);
        settings.offsetRadix = 16;
    }
    void TearDown() override {
        delete view;
        DialogTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    void Append(int from, int to) {
        std::ofstream out(path, std::ios::app);
        for (int i = from; i < to; ++i)
            out << "line " << i << "\n";
    }
    void Open() {
        view = new C_TEXT(desk, doc->hWnd, (HFONT)GetStockObject(OEM_FIXED_FONT), path.c_str(),
                          &settings);
    }
    DWORD Entries() const {
        return DWORD(std::filesystem::file_size(view->indexFileName) / sizeof(TEXT_FORMAT));
    }
    bool Indexing() const { return desk->tasks[0].obj != nullptr; }

    static constexpr int kLines = 3000; // many steps of the indexer's task
    Document* doc = nullptr;
    C_TEXT* view = nullptr;
    DISPLAY_SETTINGS settings{};
    std::filesystem::path folder;
    std::string path;
};

TEST_F(TextBehindDialog, IndexIsFinishedWhenItsRequestMeetsAModalDialog) {
    struct Case {
        const char* name;
        bool reestablish; // the file changed under an open view, else the view is new
        bool closeAtOnce; // the user closes the dialog before it was ever idle
        int lines;
    };
    const Case cases[] = {
        {"new view, the dialog waits", false, false, kLines},
        {"new view, the dialog closed at once", false, true, kLines},
        {"changed file, the dialog closed at once", true, true, kLines + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete view;
        view = nullptr;
        if (c.reestablish) {
            Open();
            MSG m;
            ASSERT_TRUE(PeekMessage(&m, doc->hWnd, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_REMOVE));
            desk->BeginThread(view, m.wParam);
            while (Indexing())
                desk->ExecuteAThread();
            Append(kLines, c.lines);
        }
        bool waitedIndexing = true;
        Then([&](HWND) {
            if (c.reestablish)
                view->Reestablish();
            else
                Open();
            if (c.closeAtOnce) zqh::KeyDown(VK_ESCAPE);
        });
        if (!c.closeAtOnce) {
            Then([&](HWND) {
                waitedIndexing = Indexing();
                zqh::KeyDown(VK_ESCAPE);
            });
        }
        SendMessage(doc->hWnd, WM_COMMAND, kOptions, 0);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(waitedIndexing && !c.closeAtOnce) << "indexed while the dialog waited";
        desk->Go(); // the application's loop, until nothing is left to do
        EXPECT_FALSE(Indexing());
        EXPECT_EQ(Entries(), DWORD(c.lines));
        EXPECT_EQ(DWORD(settings.lineCount), DWORD(c.lines));
    }
}

} // namespace
