// The batch driver.
#include "batch.h"

#include "document.h"
#include "frame.h"
#include "harness.h"
#include "stream.h"
#include "window/char_column.h"

#include <cerrno>
#include <cstring>

namespace {

// The line under row r: '#' for each inverted cell, '.' for the others, to its last '#'.
void AppendMarks(std::string& out, const zqh::TextScreen& screen, size_t r) {
    if (r >= screen.inverted.size()) return;
    std::string mask = screen.inverted[r];
    while (!mask.empty() && mask.back() == '.')
        mask.pop_back();
    out += mask + '\n';
}

} // namespace

std::string ClientText(HWND window, HFONT font, bool marks, WORD charColumn) {
    zqh::TextScreen screen = zqh::ReadTextWithFont(window, font);
    std::string out;
    for (size_t r = 0; r < screen.text.size(); ++r) {
        const std::string& row = screen.text[r];
        AppendCells(out, reinterpret_cast<const unsigned char*>(row.data()), row.size(), false,
                    charColumn);
        out += '\n';
        if (marks) AppendMarks(out, screen, r);
    }
    return out;
}

std::string UnicodeClientText(HWND window, HFONT font, C_UTEXT& view, bool marks) {
    // The cells' tags hold no code points beyond Latin-1: the characters come from the view's
    // own layout of the rows it painted, the inversion from the window.
    zqh::TextScreen screen = zqh::ReadTextWithFont(window, font);
    std::string out;
    for (size_t r = 0; r < screen.text.size(); ++r) {
        const std::string text = view.RowText(WORD(r));
        if (!text.empty()) {
            out += text;
        } else {
            // No line of the view: what the window shows there (a message, or blanks).
            const std::string& row = screen.text[r];
            AppendCells(out, reinterpret_cast<const unsigned char*>(row.data()), row.size());
        }
        out += '\n';
        if (marks) AppendMarks(out, screen, r);
    }
    return out;
}

BatchDriver::BatchDriver(ViewerFrame* viewer, std::vector<KeyStroke> strokes, bool withMarks,
                         std::string png)
    : frame(viewer), keys(std::move(strokes)), marks(withMarks), snapshot(std::move(png)) {}

namespace {

// Whether the text view's index can still grow: its indexing task is registered with the desk,
// or asked for in the queue. Once it is neither, the view has finished (the file's end, or the
// last line that its 32-bit offsets reach) or cannot go on (no index file could be made).
bool Indexing(C_TEXT* text) {
    if (C_DESK* desk = text->Desk())
        for (const TASK_ENTRY& t : desk->tasks) {
            if (!t.obj) break;
            if (t.obj == text) return true;
        }
    MSG waiting;
    return PeekMessage(&waiting, 0, MSG_BEGIN_THREAD, MSG_BEGIN_THREAD, PM_NOREMOVE) != 0;
}

} // namespace

bool BatchDriver::Ready() const {
    if (finished) return false;
    DocClient* d = frame->ActiveDocument();
    if (!d || !d->View() || d->CurrentMode() != Mode::Text || d->View()->fileError) return true;
    auto* text = static_cast<C_TEXT*>(d->View());
    const DISPLAY_SETTINGS& s = d->Settings();
    const bool indexed = !Indexing(text);
    // A filter remembered with the file shows the lines that pass: all of them known first,
    // so that a batch run shows what the window ends up showing.
    if (d->Filtered() && d->Filter() && d->Filter()->Running()) return false;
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
    if (d && d->hWnd) {
        if (auto* unicode = dynamic_cast<C_UTEXT*>(d->View()))
            output = UnicodeClientText(d->hWnd, d->Font(), *unicode, marks);
        else
            output = ClientText(d->hWnd, d->Font(), marks,
                                ShowsCharColumn(d->CurrentMode()) ? d->CharColumn() : 0);
    }
    if (d && d->View() && d->CurrentMode() == Mode::Text && !d->View()->fileError &&
        !static_cast<const C_TEXT*>(d->View())->indexFileName[0])
        noIndex = d->Path();
    if (!snapshot.empty()) {
        errno = 0;
        snapshotWritten = zqh::WritePng(0, snapshot);
        if (!snapshotWritten && errno == ENXIO)
            snapshotError = "a pipe with no reader";
        else if (!snapshotWritten && errno)
            snapshotError = std::strerror(errno);
    }
}
