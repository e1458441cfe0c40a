// An MDI frame as an application builds it: a speed bar and a status bar around the MDI
// client, and two framed documents, first with one maximized and then cascaded; both states
// are written as pictures for a person to look at.
#include "bar_fixture.h"

namespace {

using zqdt::WindowRectIn;
using namespace zqbr;

class BarMdi : public BarTest {
  protected:
    C_CHFRAME* Document(C_MDI* frame, const char* name, const std::vector<std::string>& lines) {
        auto* doc = new C_CHFRAME(frame, kDoc, kClient, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        doc->Go();
        SetWindowText(doc->hWnd, name);
        texts[doc] = lines;
        return doc;
    }
    // What a document's view would show, drawn into its client window.
    void Fill() {
        for (const auto& [doc, lines] : texts) {
            HDC dc = GetDC(doc->hWndClient);
            SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
            int y = 2;
            for (const std::string& line : lines) {
                TextOut(dc, 4, y, line.c_str(), int(line.size()));
                y += 16;
            }
            ReleaseDC(doc->hWndClient, dc);
        }
    }
    std::map<C_CHFRAME*, std::vector<std::string>> texts;
};

TEST_F(BarMdi, FrameWithBarsAndTwoDocumentsMaximizedThenCascaded) {
    auto* frame = new C_MDI(desk, kMdiFrame, "ZQ Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1, 20,
                            20, 640, 480);
    frame->Go();
    top = frame->hWnd;
    status = new C_STATUS(frame, kStatusTemplate, kStatusText);
    speed = new C_SPDBAR(frame, kSpeedTemplate, menu, status);
    status->Go();
    speed->Go();
    SetHeight(status, 20);
    SetHeight(speed, 28);
    C_CHFRAME* readme = Document(frame, "readme.txt", {"ZQ reads any file.", "Line two."});
    C_CHFRAME* data =
        Document(frame, "data.bin", {"00000000  5A 51 00 01  ZQ..", "00000004  FF 10 20 7E  . ~"});
    PostMessage(status->hWnd, WM_COMMAND, CMD_STATUS_TEXT, kReady);
    zqh::RunUntilIdle();

    RECT area{};
    GetClientRect(frame->hWnd, &area);
    EXPECT_EQ(WindowRectIn(speed->hWnd, frame->hWnd), (RECT{0, 0, area.right, 28}));
    RECT client = WindowRectIn(frame->hWndClient, frame->hWnd);
    EXPECT_EQ(client.top, 28);
    EXPECT_EQ(client.bottom, area.bottom - 20);
    EXPECT_EQ(StatusText(status), "Ready");

    // One document maximized: it fills the MDI client, and its frame is out of sight.
    SendMessage(frame->hWndClient, WM_MDIMAXIMIZE, data->hWnd, 0);
    zqh::RunUntilIdle();
    EXPECT_TRUE(IsZoomed(data->hWnd));
    RECT inClient{};
    GetClientRect(data->hWnd, &inClient);
    RECT mdiArea{};
    GetClientRect(frame->hWndClient, &mdiArea);
    EXPECT_GE(inClient.right, mdiArea.right);
    Fill();
    std::string maximized = zqdt::OutputFolder() + "/mdi_frame_maximized.png";
    EXPECT_TRUE(zqh::WritePng(frame->hWnd, maximized)) << maximized;

    // Both cascaded: the second one lower and further right than the first.
    SendMessage(frame->hWndClient, WM_MDIRESTORE, data->hWnd, 0);
    SendMessage(frame->hWndClient, WM_MDICASCADE, 0, 0);
    zqh::RunUntilIdle();
    EXPECT_FALSE(IsZoomed(data->hWnd));
    RECT a = WindowRectIn(readme->hWnd, frame->hWndClient);
    RECT b = WindowRectIn(data->hWnd, frame->hWndClient);
    EXPECT_NE(a.left, b.left);
    EXPECT_NE(a.top, b.top);
    Fill();
    std::string cascaded = zqdt::OutputFolder() + "/mdi_frame_cascaded.png";
    EXPECT_TRUE(zqh::WritePng(frame->hWnd, cascaded)) << cascaded;
}

} // namespace
