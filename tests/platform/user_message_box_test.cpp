// Message boxes: what is recorded and what they answer, headless and shown as modal boxes.
#include "gdi_fixture.h"
#include "user/dialogs.h"
#include "user_recorder.h"

#include <string>

using namespace zqtest;

namespace {

// Message boxes are checked in two modes. With the harness switch off, a box answers at once, with
// the next scripted answer or else its first button, and leaves a record of its style, texts and
// answer. ShownMessageBox turns the switch on, so MessageBox waits in a modal loop and returns
// only when something ends it. Script steps must therefore be queued before the call; they run
// inside it, where they inspect the box and press its keys or buttons.
class UserMessageBox : public RecorderTest {};

TEST_F(UserMessageBox, RecordsTheBoxAndAnswersItsFirstButton) {
    struct Case {
        UINT style;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDOK},
                 {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNOCANCEL, IDYES},
                 {MB_YESNO | MB_ICONQUESTION, IDYES},
                 {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        zqh::ClearMessageBoxes();
        EXPECT_EQ(MessageBox(0, "text", "cap", c.style), c.answer);
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        EXPECT_EQ(zqh::MessageBoxes()[0].style, c.style);
        EXPECT_EQ(zqh::MessageBoxes()[0].answer, c.answer);
    }
}

TEST_F(UserMessageBox, ScriptedAnswersComeInOrderAndNullCaptionShows) {
    HWND owner = Top();
    // Two answers are queued for three boxes. The third finds the queue empty and falls back to
    // its first button, IDYES.
    zqh::ScriptMessageBoxAnswer(IDNO);
    zqh::ScriptMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(owner, "Save?", nullptr, MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(owner, nullptr, "", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(owner, "Again", "", MB_YESNOCANCEL), IDYES);
    const auto& r = zqh::MessageBoxes();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].owner, owner);
    EXPECT_EQ(r[0].text, "Save?");
    // A null caption and an empty one are both recorded as "", so only this flag tells them apart.
    EXPECT_TRUE(r[0].nullCaption);
    EXPECT_EQ(r[0].caption, "");
    EXPECT_FALSE(r[1].nullCaption);
    EXPECT_EQ(r[1].text, "");
}

// With the harness switch on, boxes are real modal dialogs driven by scripted input.
class ShownMessageBox : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        zqh::ShowMessageBoxes(true);
        zqh::ClearMessageBoxes();
    }
    // Switch and script belong to the harness and outlive the fixture. A step left over from a
    // failed test would otherwise run inside a later one.
    void TearDown() override {
        zqh::ShowMessageBoxes(false);
        zqh::ClearScript();
        RecorderTest::TearDown();
    }
    static std::string Text(HWND hwnd) {
        char buf[256] = "";
        GetWindowText(hwnd, buf, sizeof buf);
        return buf;
    }
    // The labels of the box's push buttons, left to right, as "OK|Cancel".
    static std::string Buttons(HWND box) {
        std::string out;
        // The walk follows the sibling order, not the coordinates, so the result reads left to
        // right only while the box keeps its buttons in that order. Children of other classes are
        // skipped.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = "";
            GetClassName(c, cls, sizeof cls);
            if (std::string(cls) != "BUTTON") continue;
            out += (out.empty() ? "" : "|") + Text(c);
        }
        return out;
    }
};

TEST_F(ShownMessageBox, ShowsTheButtonsOfItsStyleAndAnswersTheOnePressed) {
    enum Action { kEnter, kEscape, kClick, kEscapeThenClick };
    struct Case {
        UINT style;
        const char* buttons;
        Action action;
        int clicked; // the button clicked by kClick / kEscapeThenClick
        int answer;
    } cases[] = {
        {MB_OK, "OK", kEnter, 0, IDOK},
        {MB_OK, "OK", kEscape, 0, IDOK},
        {MB_OKCANCEL, "OK|Cancel", kEscape, 0, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, "OK|Cancel", kEnter, 0, IDCANCEL},
        {MB_ABORTRETRYIGNORE, "&Abort|&Retry|&Ignore", kClick, IDRETRY, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "&Abort|&Retry|&Ignore", kEnter, 0, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "&Yes|&No|Cancel", kEscape, 0, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, "&Yes|&No|Cancel", kEnter, 0, IDNO},
        {MB_YESNO, "&Yes|&No", kEnter, 0, IDYES},
        // No Cancel: Escape leaves the box up until a button is pressed.
        {MB_YESNO | MB_ICONEXCLAMATION, "&Yes|&No", kEscapeThenClick, IDNO, IDNO},
        {MB_RETRYCANCEL | MB_ICONHAND, "&Retry|Cancel", kEscape, 0, IDCANCEL},
    };
    HWND owner = Top(600, 400, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " action " << c.action);
        zqh::ClearMessageBoxes();
        std::string buttons, caption;
        HWND box = 0;
        // The step captures by reference, which works because MessageBox runs it before this
        // round's variables go out of scope.
        zqh::Script([&] {
            box = GetActiveWindow();
            buttons = Buttons(box);
            caption = Text(box);
            if (c.action == kEnter) zqh::KeyDown(VK_RETURN);
            if (c.action == kEscape || c.action == kEscapeThenClick) zqh::KeyDown(VK_ESCAPE);
            if (c.action == kClick) zqh::Click(GetDlgItem(box, c.clicked), 4, 4);
        });
        // The second step is queued for this action alone. In the other cases the first step
        // already ends the box, and a spare one would run in the next round's box.
        if (c.action == kEscapeThenClick)
            zqh::Script([&] {
                ASSERT_TRUE(IsWindow(box)) << "Escape closed a box without Cancel";
                zqh::Click(GetDlgItem(box, c.clicked), 4, 4);
            });
        EXPECT_EQ(MessageBox(owner, "Proceed?", "Viewer", c.style), c.answer);
        EXPECT_NE(box, owner);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(caption, "Viewer");
        EXPECT_FALSE(IsWindow(box));
        ASSERT_EQ(zqh::MessageBoxes().size(), 1u);
        EXPECT_EQ(zqh::MessageBoxes()[0].answer, c.answer);
    }
}

TEST_F(ShownMessageBox, WrapsItsTextKeepsItsLinesAndCentresOnItsOwner) {
    HWND owner = Top(800, 600, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    SetWindowPos(owner, 0, 100, 50, 800, 600, SWP_NOZORDER);
    // The long paragraph is 40 times 8 characters, 320 in all, with no line break of its own, so
    // only wrapping can keep it within the width limit.
    std::string text = "The file could not be opened.\n\n";
    for (int i = 0; i < 40; ++i)
        text += "wrapped ";
    RECT textRect{}, boxRect{};
    std::string caption;
    // Starts as true so that the check after the call fails unless the step ran and found the
    // owner disabled.
    bool ownerEnabled = true;
    zqh::Script([&] {
        HWND box = GetActiveWindow();
        caption = Text(box);
        ownerEnabled = IsWindowEnabled(owner);
        GetWindowRect(box, &boxRect);
        GetWindowRect(GetDlgItem(box, 0xFFFF), &textRect);
        zqh::KeyDown(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner, text.c_str(), nullptr, MB_OK), IDOK);
    EXPECT_EQ(caption, "Error");
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    SIZE u{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
    // Dividing by the character height turns the control's height into text lines. The lower bound
    // below is 2 + 320 / 60 = 2 + 5 = 7, with 60 characters as the widest line allowed.
    int width = textRect.right - textRect.left, lines = (textRect.bottom - textRect.top) / u.cy;
    EXPECT_LE(width, 60 * u.cx);
    EXPECT_GE(width, 40 * u.cx);
    // The first line, the empty one, and the paragraph over at least five lines.
    EXPECT_GE(lines, 2 + 320 / 60);
    // The owner sits at 100,50 and measures 800 by 600, so its centre is 500,350. The tolerance of
    // 1 absorbs the halving of odd sums.
    EXPECT_NEAR((boxRect.left + boxRect.right) / 2, 100 + 400, 1);
    EXPECT_NEAR((boxRect.top + boxRect.bottom) / 2, 50 + 300, 1);
}

TEST_F(ShownMessageBox, TheOwnerIdlesWhileItWaitsAndScriptedAnswersShowNothing) {
    HWND owner = Top();
    // Minus one means the step never ran; the check for at least 1 then fails before the cast to
    // size_t can mislead.
    int idleBefore = -1;
    zqh::Script([&] {
        idleBefore = (int)Of(WM_ENTERIDLE, owner).size();
        PostMessage(GetActiveWindow(), WM_NULL, 0, 0); // the box wakes, then idles again
    });
    zqh::Script([&] { zqh::KeyDown(VK_RETURN); });
    EXPECT_EQ(MessageBox(owner, "Wait", "Viewer", MB_OKCANCEL), IDOK);
    EXPECT_GE(idleBefore, 1);
    EXPECT_GT(Of(WM_ENTERIDLE, owner).size(), (size_t)idleBefore);

    // A scripted answer needs no input: nothing waits and nothing idles.
    Clear();
    zqh::ScriptMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(owner, "Save?", "Viewer", MB_YESNO), IDNO);
    EXPECT_TRUE(Of(WM_ENTERIDLE, owner).empty());
}

// The application quitting while a box waits answers the choice that changes nothing, and the
// quit still reaches the application's loop.
TEST_F(ShownMessageBox, AQuitWhileItWaitsAnswersTheHarmlessChoice) {
    struct Case {
        UINT style;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
    HWND owner = Top();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // No step is scripted, so nothing presses a button and the wait ends with the quit.
        // MB_YESNO has no Cancel to fall back on and answers IDNO.
        EXPECT_EQ(MessageBox(owner, "Delete?", "Viewer", c.style), c.answer);
        MSG msg;
        // PM_REMOVE also takes the quit out of the queue, so that it cannot end the next round's
        // box before it has waited.
        EXPECT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

TEST_F(ShownMessageBox, LooksLikeAMessageBox) {
    HWND owner = Top(640, 480, WS_POPUP | WS_VISIBLE);
    std::string path = gditest::OutputFolder() + "/message_box.png";
    bool written = false;
    // CLR_INVALID stands for "nothing drawn": it stays if the icon control is missing or all its
    // pixels have the face colour, and the last check fails.
    COLORREF iconPixel = CLR_INVALID, face = GetSysColor(COLOR_BTNFACE);
    zqh::Script([&] {
        // Pixels are read straight from the box, so its pending paints have to be finished first.
        zqh::RunUntilIdle(); // the box's paints
        HWND box = GetActiveWindow();
        HWND icon = GetDlgItem(box, 0xFFF0);
        for (int y = 0; y < 32 && icon; ++y)
            for (int x = 0; x < 32; ++x)
                if (COLORREF p = zqh::ClientPixel(icon, x, y); p != face && p != CLR_INVALID)
                    iconPixel = p;
        written = zqh::WritePng(box, path);
        // Escape comes last because it closes the box, which has to exist for the pixel reads and
        // the picture. It answers IDCANCEL although the default button is Yes.
        zqh::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBox(owner, "Save the changes to REPORT.TXT?\nThey are lost otherwise.",
                         "Viewer", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1),
              IDCANCEL);
    EXPECT_TRUE(written) << path;
    EXPECT_NE(iconPixel, CLR_INVALID) << "the icon draws nothing";
}

} // namespace
