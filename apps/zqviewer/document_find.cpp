// A document's Find, Go to and Follow: its commands, its keys (Escape; the pager's keys of
// Text mode), the follow timer and the status line, over the document's navigator.
#include "document.h"

#include "commands.h"
#include "find_dialogs.h"
#include "frame.h"
#include "keys.h"
#include "navigator.h"
#include "text_index_state.h"
#include "window/char_column.h"

namespace {

// What the Find and Go to dialogs last took, for every document: F3 in another window finds
// the same pattern again.
FIND_CHOICES& LastFind() {
    static FIND_CHOICES choices;
    return choices;
}

struct GotoMemory {
    GOTO_KIND kind = GOTO_KIND::Offset;
    std::string text;
};
GotoMemory& LastGoto() {
    static GotoMemory memory;
    return memory;
}

} // namespace

void DocClient::StartNavigator() {
    navigator = std::make_unique<NAVIGATOR>(this, hWnd, path.c_str());
    navigator->onStatus = [this] { Changed(); };
    navigator->SetWatch(&watch);
    navigator->SetView(view);
}

void DocClient::StopNavigator() {
    navigator.reset();
}

bool DocClient::Following() const {
    return navigator && navigator->Following();
}

void DocClient::UserMoved() {
    if (filter) filter->DropPlacement();
    if (navigator) navigator->UserMoved();
}

std::string DocClient::NavigatorStatus() const {
    return navigator ? navigator->Status() : std::string();
}

bool DocClient::NavigatorCommand(UINT id) {
    if (!navigator) return false;
    FIND_REQUEST request;
    FIND_ORIGIN origin;
    std::string error;
    switch (id) {
    case IDM_FIND:
        if (RunFindDialog(this, LastFind()) &&
            CheckFindChoices(LastFind(), request, origin, error)) {
            if (!LastFind().hex)
                request.charset = FindCharset(mode, charColumn, textOptions.charset);
            MarkMatches(request);
            navigator->Find(request, origin);
        }
        return true;
    case IDM_FIND_NEXT:
    case IDM_FIND_PREVIOUS:
        // Nothing to find again yet: ask for it.
        if (!CheckFindChoices(LastFind(), request, origin, error))
            return NavigatorCommand(IDM_FIND);
        request.backward = id == IDM_FIND_PREVIOUS;
        if (!LastFind().hex) request.charset = FindCharset(mode, charColumn, textOptions.charset);
        MarkMatches(request);
        navigator->Find(request, FIND_ORIGIN::Next);
        return true;
    case IDM_GOTO: {
        JUMP_TARGET target;
        GotoMemory& last = LastGoto();
        if (RunGotoDialog(this, last.kind, last.text, navigator->Context(), target))
            navigator->Jump(target);
        return true;
    }
    case IDM_FOLLOW:
        navigator->SetFollow(!navigator->Following());
        Changed();
        return true;
    default:
        return false;
    }
}

bool DocClient::NavigatorKey(UINT key, bool shift, bool ctrl) {
    if (!navigator) return false;
    // Ctrl+End in Text mode means the file's last line: while the index is still being read,
    // it waits for it as Go to does (Escape cancels), instead of the last line found so far.
    // With Shift it extends the selection, as it does.
    // Filtered, the last line that passes is known once the filter has tested every line.
    if (key == VK_END && ctrl && !shift && mode == Mode::Text && view &&
        (TextIndexState(static_cast<const C_TEXT*>(view), Desk()) == TEXT_INDEX::Reading ||
         (filterOn && filter && filter->Running()))) {
        navigator->Jump(JUMP_TARGET{JUMP_TARGET::End, 0});
        UserMoved();
        Changed();
        return true;
    }
    if (key != VK_ESCAPE) return false;
    // Escape stops a running search first, and takes the matches' marks away after.
    if (!navigator->Cancel() && !ClearMatches()) return false;
    Changed();
    return true;
}

bool DocClient::NavigatorTimer(UINT id) {
    if (id != NAVIGATOR::followTimer) return false;
    if (navigator) navigator->Tick();
    WakeFilter();
    Changed();
    return true;
}

// The keys a reader of text in a terminal pager brings, in Text mode: characters rather than
// keys, so that they follow the keyboard's layout; each does what a key or command of the
// viewer already does.
bool DocClient::LessCharacter(UINT c) {
    if (mode != Mode::Text || !view) return false;
    switch (c) {
    case '/':
    case '?':
        LastFind().backward = c == '?';
        return NavigatorCommand(IDM_FIND);
    case 'n':
    case 'N': {
        const bool backward = LastFind().backward != (c == 'N');
        return NavigatorCommand(backward ? IDM_FIND_PREVIOUS : IDM_FIND_NEXT);
    }
    case 'g':
        Key(VK_HOME, false, true);
        return true;
    case 'G':
        Key(VK_END, false, true);
        return true;
    case ' ':
        Key(VK_NEXT, false, false);
        return true;
    case 'b':
        Key(VK_PRIOR, false, false);
        return true;
    case 'q':
        PostMessage(frame->hWnd, WM_COMMAND, IDM_CLOSE, 0);
        return true;
    case '&':
        return FilterCommand(IDM_FILTER);
    default:
        return false;
    }
}
