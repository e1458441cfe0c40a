#pragma once
// The viewer's own frame and document windows in the test process, for the find, go-to and
// follow tests: the desk and window classes as the program registers them, a document opened
// in a chosen mode on a file the test writes, and the desk's loop run one message (through
// the accelerator table) or one idle step at a time.
#include "app.h"
#include "commands.h"
#include "find_dialogs.h"
#include "frame.h"
#include "navigator.h"
#include "resources/resources.h"
#include "viewer_fixture.h"

#include <functional>

namespace zqft {

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zqh::ClearScript();
        zqh::ClearMessageBoxes();
        const HINSTANCE h = zqh::AppInstance();
        RegisterViewerResources(h);
        desk = new C_MDIDSK(kClassCount, h, 0, 1);
        RegisterViewerClasses(desk);
        FramePlacement place;
        place.rect = RECT{0, 0, 800, 600};
        place.valid = true;
        frame = new ViewerFrame(desk, place, LayoutSet{}, false);
        frame->Go();
        frame->MakeBars();
        Settle();
    }
    void TearDown() override {
        zqh::ClearScript();
        for (WORD vk : {VK_RETURN, VK_ESCAPE, VK_CONTROL, VK_SHIFT})
            zqh::KeyUp(vk);
        if (desk->children && IsWindow(desk->children->hWnd))
            SendMessage(desk->children->hWnd, WM_CLOSE, 0, 0);
        zqh::RunUntilIdle(1000);
        delete desk;
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    // Writes the file and opens a document on it in `mode`; with `settle` the window is
    // painted and a text view has indexed the whole file, else only the first screen is.
    DocClient* Open(const std::string& name, const std::string& content, Mode mode,
                    bool settle = true) {
        path = dir.Write(name, content);
        FileMemory m;
        m.mode = mode;
        doc = frame->OpenDocument(path, &m);
        if (settle) {
            Settle();
        } else {
            RunUntil([&] { return !Text() || !Text()->locatingCursor; });
            UpdateWindow(doc->hWnd);
        }
        return doc;
    }
    // One pass of the desk's loop: a message (idle-task starts taken as the desk takes them,
    // the rest through the accelerators), else one idle step. False when nothing was left.
    bool Pass() {
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == MSG_BEGIN_THREAD) {
                desk->BeginThread(reinterpret_cast<C_OBJ*>(m.lParam), m.wParam);
            } else if (!desk->MessageTranslated(m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            return true;
        }
        if (!desk->tasks[0].obj) return false;
        desk->ExecuteAThread();
        return true;
    }
    template <typename F> int RunUntil(F done, int maxPasses = 100000) {
        int n = 0;
        while (!done() && n < maxPasses && Pass())
            ++n;
        return n;
    }
    // Everything that waits: messages, paints and idle tasks.
    void Settle() {
        RunUntil([] { return false; });
    }
    // A key as the user presses it: into the queue of the focus window, then the loop.
    void Press(WORD vk, bool shift = false, bool ctrl = false) {
        zqh::KeyDown(vk, shift, ctrl);
        zqh::KeyUp(vk);
        // Messages and paints only, so that a search the key started is still running.
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            Pass();
    }
    // One step of the user inside a modal dialog, run when its loop waits for input.
    void Then(std::function<void(HWND dialog)> step) {
        zqh::Script([step] { step(GetActiveWindow()); });
    }
    // Types into a dialog's edit field, clicks the given buttons, and presses Enter.
    void Dialog(int edit, const std::string& text, std::vector<int> buttons = {}) {
        Then([=](HWND dlg) {
            SetDlgItemText(dlg, edit, text.c_str());
            for (int id : buttons) {
                HWND item = GetDlgItem(dlg, id);
                RECT r{};
                GetClientRect(item, &r);
                zqh::Click(item, r.right / 2, r.bottom / 2);
            }
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
        });
    }
    // The Find dialog filled in as given (every choice set, since the dialog opens with the
    // last ones), then OK.
    struct Find {
        std::string text;
        bool hex = false, matchCase = false, backward = false, fromStart = false;
    };
    void FindDialog(const Find& f) {
        Then([=](HWND dlg) {
            SetDlgItemText(dlg, IDC_FIND_TEXT, f.text.c_str());
            // The dialog keeps the last search's kind: a regular expression chosen by an
            // earlier case must not carry over.
            CheckDlgButton(dlg, IDC_FIND_AS_REGEX, 0);
            CheckRadioButton(dlg, IDC_FIND_AS_TEXT, IDC_FIND_AS_HEX,
                             f.hex ? IDC_FIND_AS_HEX : IDC_FIND_AS_TEXT);
            CheckDlgButton(dlg, IDC_FIND_CASE, f.matchCase);
            CheckRadioButton(dlg, IDC_FIND_FORWARD, IDC_FIND_BACKWARD,
                             f.backward ? IDC_FIND_BACKWARD : IDC_FIND_FORWARD);
            CheckRadioButton(dlg, IDC_FIND_FROM_CURSOR, IDC_FIND_FROM_START,
                             f.fromStart ? IDC_FIND_FROM_START : IDC_FIND_FROM_CURSOR);
            zqh::KeyDown(VK_RETURN);
            zqh::KeyUp(VK_RETURN);
        });
    }
    std::string Status() const {
        char text[512] = "";
        GetDlgItemText(frame->StatusBar()->hWnd, IDC_STATUS_TEXT, text, sizeof text);
        return text;
    }
    bool Searching() const { return doc->Navigator()->Searching(); }
    bool Waiting() const { return doc->Navigator()->Waiting(); }
    DISPLAY_SETTINGS& S() { return doc->Settings(); }
    C_TEXT* Text() { return dynamic_cast<C_TEXT*>(doc->View()); }

    zqvt::TempDir dir;
    C_MDIDSK* desk = nullptr;
    ViewerFrame* frame = nullptr;
    DocClient* doc = nullptr;
    std::string path;
};

template <typename T> T V(T value) {
    return value;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace zqft
