// The batch driver.
#include "batch.h"

#include "document.h"
#include "frame.h"
#include "harness.h"
#include "stream.h"

// Plays scripted keys into the viewer's windows and reads the result back. Step sends one key per
// call; the call after the last key captures the text and the snapshot, marks the run finished and
// posts the quit message. Callers ask Ready first, since Step does not check it.
std::string ClientText(HWND window, HFONT font, bool marks) {
    zqh::TextScreen screen = zqh::ReadTextWithFont(window, font);
    std::string out;
    for (size_t r = 0; r < screen.text.size(); ++r) {
        const std::string& row = screen.text[r];
        AppendCells(out, reinterpret_cast<const unsigned char*>(row.data()), row.size());
        out += '\n';
        if (marks && r < screen.inverted.size()) {
            std::string mask = screen.inverted[r];
            // Trailing dots are dropped: "..##..." becomes "..##", and a row with nothing inverted
            // gives an empty line.
            while (!mask.empty() && mask.back() == '.')
                mask.pop_back();
            out += mask + '\n';
        }
    }
    return out;
}

BatchDriver::BatchDriver(ViewerFrame* viewer, std::vector<KeyStroke> strokes, bool withMarks,
                         std::string png)
    : frame(viewer), keys(std::move(strokes)), marks(withMarks), snapshot(std::move(png)) {}

bool BatchDriver::Ready() const {
    if (finished) return false;
    DocClient* d = frame->ActiveDocument();
    if (!d || !d->View() || d->CurrentMode() != Mode::Text || d->View()->fileError) return true;
    const auto* text = static_cast<const C_TEXT*>(d->View());
    const DISPLAY_SETTINGS& s = const_cast<DocClient*>(d)->Settings();
    const bool indexed = text->nextLineStart >= s.fileSize;
    if (next < keys.size()) return indexed;
    // The first screen: as many lines as the window shows, or the whole file.
    return indexed || s.lineCount >= s.topLine + DWORD(std::max<int>(s.visibleLines, 1)) + 1;
}

bool BatchDriver::Step() {
    if (finished) return false;
    if (next < keys.size()) {
        const KeyStroke& k = keys[next++];
        if (k.alt) {
            HWND focus = GetFocus();
            // Bit 29 marks Alt as held; bits 30 and 31 on the second message mark a key that was
            // down and is now released.
            PostMessage(focus, WM_SYSKEYDOWN, k.vk, LPARAM(1 | (1L << 29)));
            PostMessage(focus, WM_SYSKEYUP, k.vk, LPARAM(1 | (1L << 29) | (3L << 30)));
        } else {
            zqh::KeyDown(k.vk, k.shift, k.ctrl);
            zqh::KeyUp(k.vk);
        }
        return true;
    }
    Capture();
    finished = true;
    PostQuitMessage(0);
    return true;
}

void BatchDriver::Capture() {
    DocClient* d = frame->ActiveDocument();
    if (d && d->hWnd) output = ClientText(d->hWnd, d->Font(), marks);
    if (!snapshot.empty()) snapshotWritten = zqh::WritePng(0, snapshot);
}
