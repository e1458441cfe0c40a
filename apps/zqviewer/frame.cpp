// The MDI frame and its commands.
#include "frame.h"
#include "message.h"
#include "modal.h"

#include "display/live.h"

#include "commands.h"
#include "compare/compare_dialog.h"
#include "navigate/highlights.h"
#include "navigate/highlights_dialog.h"
#include "panels/inspector_panel.h"
#include "window/byte_colours.h"
#include "window/char_column.h"
#include "file_check.h"
#include "keys_window.h"
#include "resources/resources.h"
#include "version.h"
#include "zqtools.h"
#include "zqver.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the main MDI window: it opens documents, routes commands, and keeps the menus, the bars and
// the recent-file list in step with the active document. The menu handle is fetched in Create, and
// MakeBars must follow because it hands that handle to the speed bar. Commands of the frame are
// carried out here, and the rest go to the active document's window. Changes of state end in
// UpdateMenus, which works out all enabling and checking afresh. What should last between runs
// passes through the profile: a document's settings as it closes, the window placement as the
// frame closes.
SHORT Coord(LONG v, bool valid, SHORT fallback) {
    return valid ? SHORT(v) : fallback;
}

// A path short enough for a menu: its start and its end around an ellipsis.
std::string MenuPath(const std::string& path) {
    // A long path keeps 20 characters of its start and 37 of its end, which with the three dots
    // makes 60. Ampersands are doubled after the cut, so a pair is never split.
    std::string p =
        path.size() <= 60 ? path : path.substr(0, 20) + "..." + path.substr(path.size() - 37);
    std::string out;
    for (char c : p) {
        if (c == '&') out += '&'; // shown as itself, not as a mnemonic
        out += c;
    }
    return out;
}

} // namespace

// Without a valid saved placement all four coordinates fall back to CW_USEDEFAULT. Otherwise width
// and height are derived from the rectangle's edges.
ViewerFrame::ViewerFrame(C_OBJ* desk, const FramePlacement& place, LayoutSet layoutSet,
                         bool batchRun)
    : C_MDI(desk, kFrameClass, kProductName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kWindowMenu,
            Coord(place.rect.left, place.valid, SHORT(CW_USEDEFAULT)),
            Coord(place.rect.top, place.valid, SHORT(CW_USEDEFAULT)),
            Coord(place.rect.right - place.rect.left, place.valid, SHORT(CW_USEDEFAULT)),
            Coord(place.rect.bottom - place.rect.top, place.valid, SHORT(CW_USEDEFAULT))),
      profile(desk->Instance()), layouts(std::move(layoutSet)), placement(place), batch(batchRun) {
    // The rectangle above stays the normal one, so a frame that opens maximized still has a size
    // to be restored to.
    if (place.maximized) showCmd = SW_SHOWMAXIMIZED;
}

ViewerFrame::~ViewerFrame() = default;

LRESULT ViewerFrame::Create(tagCREATESTRUCT* create) {
    LRESULT r = C_MDI::Create(create);
    // Files dropped from a file manager open as documents.
    DragAcceptFiles(hWnd, TRUE);
    menu = GetMenu(hWnd);
    LoadHighlights(Instance());
    UpdateRecentMenu();
    UpdateMenus();
    return r;
}

LRESULT ViewerFrame::MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DROPFILES) {
        OpenDropped(HDROP(wParam));
        return 0;
    }
    return C_MDI::MessageFunction(msg, wParam, lParam);
}

void ViewerFrame::OpenDropped(HDROP drop) {
    std::vector<std::string> files;
    const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFile(drop, i, nullptr, 0) + 1u, '\0');
        path.resize(DragQueryFile(drop, i, path.data(), UINT(path.size())));
        if (!path.empty()) files.push_back(path);
    }
    DragFinish(drop);
    for (const std::string& path : files) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ReportError(path + ": Is a folder; only files can be opened");
        else
            OpenDocument(path);
    }
}

void ViewerFrame::MakeBars() {
    status = new C_STATUS(this, IDD_STATUSBAR, IDC_STATUS_TEXT);
    status->Go();
    speedBar = new C_SPDBAR(this, IDD_SPEEDBAR, menu, status);
    speedBar->Go();
    if (!placement.statusBar) SetBar(status, false);
    if (!placement.speedBar) SetBar(speedBar, false);
    // Made after the bars, so that its strip comes out of what they leave.
    inspector =
        new InspectorPanel(this, kInspectorClass, placement.inspectorWidth, placement.inspectorBig);
    inspector->Go();
    ShowInspector(placement.inspector);
    UpdateMenus();
}

// Shows or hides one bar and records the choice in the placement that Close saves. A bar that does
// not exist is ignored, and its recorded choice stays.
void ViewerFrame::SetBar(C_STATUS* bar, bool show) {
    if (!bar || !bar->hWnd) return;
    if (bar == speedBar) {
        SendMessage(bar->hWnd, MSG_SPDBAR_SHOW, show ? 1 : 0, 0);
    } else {
        // A hidden status bar is out of the layout and out of sight.
        bar->shown = show ? 1 : 0;
        PostMessage(hWnd, WM_USER, 0, 0);
        if (!show) MoveWindow(bar->hWnd, 0, 0, 0, 0, TRUE);
    }
    if (bar == speedBar)
        placement.speedBar = show;
    else
        placement.statusBar = show;
    UpdateMenus();
}

void ViewerFrame::ShowInspector(bool show) {
    placement.inspector = show;
    if (inspector) {
        inspector->Show(show);
        inspector->Follow(ActiveDocument());
    }
    UpdateMenus();
}

std::vector<DocClient*> ViewerFrame::Documents() const {
    std::vector<DocClient*> docs;
    if (!children) return docs;
    C_OBJ* c = children;
    // The loop ends at a null link or on coming back to the first child, so it works for a
    // circular list as well. Frames that hold no document are skipped.
    do {
        if (auto* d = dynamic_cast<DocFrame*>(c))
            if (d->Document()) docs.push_back(d->Document());
        c = c->next;
    } while (c && c != children);
    return docs;
}

// Asks the MDI client for its active child window and looks for the document whose frame has that
// handle. The result is null when there is no client window or no document matches, so callers
// must check it.
DocClient* ViewerFrame::ActiveDocument() const {
    if (!hWndClient) return nullptr;
    HWND active = HWND(SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
    for (DocClient* d : Documents())
        if (d->parent && d->parent->hWnd == active) return d;
    return nullptr;
}

DocClient* ViewerFrame::OpenDocument(const std::string& file, const FileMemory* forced) {
    std::string why;
    const FileKind kind = CheckFile(file, &why);
    if (kind == FileKind::Pipe) return OpenPipe(file, forced);
    const std::string full = FullPath(file);
    if (kind == FileKind::Refused) {
        ReportError(file + ": " + why);
        profile.RemoveRecent(full);
        UpdateRecentMenu();
        return nullptr;
    }
    HFILE probe = _lopen(full.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (probe == HFILE_ERROR) {
        ReportError(file + ": Could not open file for reading");
        if (!batch) profile.RemoveRecent(full);
        UpdateRecentMenu();
        return nullptr;
    }
    _lclose(probe);
    for (DocClient* d : Documents()) {
        if (d->Path() != full) continue;
        SendMessage(hWndClient, WM_MDIACTIVATE, WPARAM(d->parent->hWnd), 0);
        if (forced) d->SetMode(forced->mode);
        return d;
    }
    DocumentSetup setup;
    setup.path = full;
    if (forced) {
        setup.memory = *forced;
    } else if (!profile.Recall(full, &setup.memory)) {
        setup.memory = FileMemory{};
        setup.memory.mode = DetectMode(full.c_str());
        setup.memory.mask = 1;
        setup.memory.record = DefaultRecord(setup.memory.mode);
        setup.memory.charset = DetectFileCharset(full.c_str());
    }
    if (setup.memory.fontSize) setup.fontSize = setup.memory.fontSize;
    auto* frameWindow = new DocFrame(this, kDocumentClass, kClientClass, setup);
    // The first document is shown as the documents were when the frame last closed (a batch
    // run shows it maximized); the others follow the MDI client, which keeps its maximized mode.
    if ((batch || placement.documentsMaximized) && Documents().empty())
        frameWindow->style |= WS_MAXIMIZE;
    frameWindow->Go();
    DocClient* doc = frameWindow->Document();
    // A batch run reads the profile and never writes it: the user's places stay the user's.
    if (!batch) profile.AddRecent(full);
    UpdateRecentMenu();
    if (doc) DocumentChanged(doc);
    return doc;
}

DocClient* ViewerFrame::OpenPipe(const std::string& file, const FileMemory* forced,
                                 bool modeGiven) {
    std::string error;
    std::unique_ptr<PipeCopy> copy = PipeCopy::Start(file, ViewerFolder(), &error);
    if (!copy) {
        ReportError(PipeName(file) + ": " + error);
        return nullptr;
    }
    // Batch mode shows all that comes; a window opens on what is there and follows the rest.
    if (batch)
        copy->Wait();
    else
        copy->WaitForData(300);
    DocumentSetup setup;
    setup.path = copy->Path();
    setup.shownName = copy->Name();
    if (forced) {
        setup.memory = *forced;
    } else {
        setup.memory = FileMemory{};
        setup.memory.mask = 1;
    }
    if (!forced || !modeGiven) {
        // A length nobody picked follows the mode found, as for a new file.
        const Mode assumed = setup.memory.mode;
        setup.memory.mode = copy->Copied() ? DetectMode(setup.path.c_str()) : Mode::Text;
        if (!forced || setup.memory.record == DefaultRecord(assumed))
            setup.memory.record = DefaultRecord(setup.memory.mode);
    }
    // The characters as the first bytes suggest (UTF-8 while none came), as for a new file.
    if (!forced)
        setup.memory.charset =
            copy->Copied() ? DetectFileCharset(setup.path.c_str()) : WORD(CHARSET_UTF8);
    auto* frameWindow = new DocFrame(this, kDocumentClass, kClientClass, setup);
    if (!batch && placement.documentsMaximized && Documents().empty())
        frameWindow->style |= WS_MAXIMIZE;
    frameWindow->Go();
    DocClient* doc = frameWindow->Document();
    if (!doc) return nullptr;
    // Kept from here on, while a window shows it (DeleteMe).
    pipes.push_back(std::move(copy));
    if (!batch && !doc->Following()) SendMessage(doc->hWnd, WM_COMMAND, IDM_FOLLOW, 0);
    DocumentChanged(doc);
    return doc;
}

bool ViewerFrame::PipeEnded(const std::string& path) const {
    for (const auto& p : pipes)
        if (p->Path() == path) return p->Finished();
    return false;
}

void ViewerFrame::ReportError(const std::string& text) {
    // A batch run reports on errorFd, since a message box would wait for a user.
    if (batch) {
        std::string line = "zqviewer: " + text + "\n";
        if (::write(errorFd, line.data(), line.size()) < 0) return;
        return;
    }
    ShowMessage(hWnd, text, kProductName);
}

std::string ViewerFrame::StatusLine() const {
    DocClient* d = ActiveDocument();
    return d ? d->StatusText() : "";
}

void ViewerFrame::DocumentChanged(DocClient* document) {
    if (compare && compare->Has(document)) compare->Follow(document);
    if (document != ActiveDocument()) return;
    // Compared with what the bar shows, not with what it was told: a speed-bar button's hint
    // replaces the text while the button is held, and its release clears it.
    std::string text = document->StatusText();
    if (status && status->hWnd && !HintShowing()) {
        char shown[256] = "";
        GetDlgItemText(status->hWnd, IDC_STATUS_TEXT, shown, sizeof shown);
        if (text != shown) SetDlgItemText(status->hWnd, IDC_STATUS_TEXT, text.c_str());
    }
    if (auto* f = dynamic_cast<DocFrame*>(document->parent)) f->UpdateTitle();
    if (inspector && inspector->Shown()) inspector->Follow(document);
    UpdateMenus();
}

bool ViewerFrame::HintShowing() const {
    if (menuHint) return true;
    // A speed-bar button holds the mouse while it is pressed, and its hint shows that long.
    HWND held = GetCapture();
    return held && speedBar && speedBar->hWnd && IsChild(speedBar->hWnd, held);
}

LRESULT ViewerFrame::MenuSelect(UINT menuHandle, UINT item, UINT flags) {
    if (!status || !status->hWnd) return MSG_NOT_HANDLED;
    if (flags == 0xFFFF && menuHandle == 0) {
        // The menu closed: the status line comes back.
        menuHint = false;
        if (DocClient* d = ActiveDocument())
            DocumentChanged(d);
        else
            SetDlgItemText(status->hWnd, IDC_STATUS_TEXT, "");
        return MSG_NOT_HANDLED;
    }
    menuHint = true;
    const bool command = !(flags & (MF_POPUP | MF_SEPARATOR));
    SetDlgItemText(status->hWnd, IDC_STATUS_TEXT, command ? MenuHintOf(item) : "");
    return MSG_NOT_HANDLED;
}

void ViewerFrame::DocumentClosing(DocClient* document) {
    if (compare && compare->Has(document)) EndCompare();
    // A pipe's copy is gone when the viewer ends: nothing to remember it by.
    if (!batch && !document->IsPipe()) profile.Remember(document->Path(), document->Memory());
    if (status && status->hWnd && Documents().size() <= 1) {
        SetDlgItemText(status->hWnd, IDC_STATUS_TEXT, "");
    }
    if (inspector && Documents().size() <= 1) inspector->Follow(nullptr);
}

void ViewerFrame::UpdateMenus() {
    if (!menu) return;
    DocClient* d = ActiveDocument();
    std::string state;
    for (int i = 0; i < kModeCount; ++i) {
        const UINT id = IDM_MODE_FIRST + UINT(i);
        const Mode m = ModeAt(i);
        bool usable = d != nullptr;
        if (m == Mode::User) usable = usable && !layouts.layouts.empty();
        if (m == Mode::Bitmap) usable = usable && d->IsBitmap();
        const bool checked = d && d->CurrentMode() == m;
        MenuEnable(menu, id, usable ? 1 : 0);
        CheckMenuItem(menu, id, checked ? MF_CHECKED : MF_UNCHECKED);
        state += usable ? (checked ? 'C' : 'E') : 'G';
    }
    MenuEnable(menu, IDM_OPTIONS, d ? 1 : 0);
    for (UINT id : {IDM_FIND, IDM_FIND_NEXT, IDM_FIND_PREVIOUS, IDM_GOTO, IDM_FOLLOW})
        MenuEnable(menu, id, d ? 1 : 0);
    CheckMenuItem(menu, IDM_FOLLOW, d && d->Following() ? MF_CHECKED : MF_UNCHECKED);
    MenuEnable(menu, IDM_FILTER, d && d->CurrentMode() == Mode::Text ? 1 : 0);
    MenuEnable(menu, IDM_FILTER_OFF, d && d->Filtered() ? 1 : 0);
    CheckMenuItem(menu, IDM_FILTER, d && d->Filtered() ? MF_CHECKED : MF_UNCHECKED);
    MenuEnable(menu, IDM_MARK_CHANGES, d ? 1 : 0);
    CheckMenuItem(menu, IDM_MARK_CHANGES, MarkingChanges() ? MF_CHECKED : MF_UNCHECKED);
    MenuEnable(menu, IDM_COLOUR_BYTES, d && ColoursBytes(d->CurrentMode()) ? 1 : 0);
    CheckMenuItem(menu, IDM_COLOUR_BYTES, d && d->ColourBytes() ? MF_CHECKED : MF_UNCHECKED);
    for (UINT id = IDM_CHAR_COLUMN_FIRST; id <= IDM_CHAR_COLUMN_LAST; ++id) {
        MenuEnable(menu, id, d && ShowsCharColumn(d->CurrentMode()) ? 1 : 0);
        CheckMenuItem(menu, id,
                      d && d->CharColumn() == id - IDM_CHAR_COLUMN_FIRST ? MF_CHECKED
                                                                         : MF_UNCHECKED);
    }
    MenuEnable(menu, IDM_GUESS_RECORD, d && d->CurrentMode() == Mode::Fixed ? 1 : 0);
    for (UINT id = IDM_CHARSET_FIRST; id <= IDM_LINE_ENDS; ++id) {
        MenuEnable(menu, id, d ? 1 : 0);
        const bool on =
            d && (id == IDM_LINE_ENDS ? d->TextOptions().showLineEnds
                                      : d->TextOptions().charset == id - IDM_CHARSET_FIRST);
        CheckMenuItem(menu, id, on ? MF_CHECKED : MF_UNCHECKED);
    }
    MenuEnable(menu, IDM_CLOSE, d ? 1 : 0);
    MenuEnable(menu, IDM_COMPARE, Documents().size() >= 2 ? 1 : 0);
    const bool compared = compare && d && compare->Has(d);
    for (UINT id : {IDM_NEXT_DIFFERENCE, IDM_PREVIOUS_DIFFERENCE})
        MenuEnable(menu, id, compared ? 1 : 0);
    MenuEnable(menu, IDM_COMPARE_END, compare ? 1 : 0);
    const HWND docWindow = d && d->parent ? d->parent->hWnd : 0;
    const bool iconic = docWindow && IsIconic(docWindow), zoomed = docWindow && IsZoomed(docWindow);
    MenuEnable(menu, IDM_MINIMIZE, docWindow && !iconic ? 1 : 0);
    MenuEnable(menu, IDM_MAXIMIZE, docWindow && !zoomed ? 1 : 0);
    MenuEnable(menu, IDM_RESTORE, iconic || zoomed ? 1 : 0);
    state += d ? 'E' : 'G';
    // Copy as... and Save selection want a selection; Copy (which the inspector panel takes
    // too, and which says so when nothing is selected) and Select all a document.
    const bool selected = d && d->Selection().active;
    for (UINT id = IDM_COPY_FIRST; id <= IDM_COPY_LAST; ++id)
        MenuEnable(menu, id, selected ? 1 : 0);
    MenuEnable(menu, IDM_SAVE_SELECTION, selected ? 1 : 0);
    MenuEnable(menu, IDM_COPY, d ? 1 : 0);
    MenuEnable(menu, IDM_SELECT_ALL, d ? 1 : 0);
    CheckMenuItem(menu, IDM_SPEEDBAR, placement.speedBar ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(menu, IDM_INSPECTOR, placement.inspector ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(menu, IDM_STATUSBAR, placement.statusBar ? MF_CHECKED : MF_UNCHECKED);
    // The buttons follow their commands: redraw them when a state changed.
    if (speedBar && speedBar->hWnd && state != drawnState) {
        drawnState = state;
        ::RedrawWindow(speedBar->hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

// Rebuilds the recent files in the File menu: old entries go, then the current ones and a
// separator are inserted in front of Exit. Calling it repeatedly does not pile up entries or
// separators.
void ViewerFrame::UpdateRecentMenu() {
    if (!menu) return;
    HMENU file = GetSubMenu(menu, kFileMenu);
    if (!file) return;
    // The whole id range is cleared because the old list may have been longer than the new one;
    // ids that are not in the menu do no harm.
    for (UINT id = IDM_RECENT_FIRST; id <= IDM_RECENT_LAST; ++id)
        DeleteMenu(file, id, MF_BYCOMMAND);
    // The separator that followed the list, if there was one, stands right before Exit.
    int exitAt = -1;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        if (GetMenuItemID(file, i) == kRecentBefore) exitAt = i;
    // Separators have id 0. Once the entries are gone, the list's own separator directly follows
    // the one above it, so two in a row mean that one is left over. With Exit at 6 and separators
    // at 4 and 5, the one at 5 goes and Exit moves to 5.
    if (exitAt >= 2 && GetMenuItemID(file, exitAt - 1) == 0 && GetMenuItemID(file, exitAt - 2) == 0)
        DeleteMenu(file, UINT(exitAt - 1), MF_BYPOSITION), --exitAt;
    // The list is kept as a member because Command turns a menu id back into a path by its index
    // here, so menu and list must be refreshed together.
    recent = profile.RecentFiles();
    if (recent.empty() || exitAt < 0) return;
    // Each insertion pushes Exit down by one, which keeps the list in order. With Exit at 5 and
    // two files, the entries take 5 and 6, the separator 7, and Exit ends at 8.
    for (size_t i = 0; i < recent.size(); ++i) {
        std::string text = "&" + std::to_string(i + 1) + " " + MenuPath(recent[i]);
        InsertMenu(file, UINT(exitAt + int(i)), MF_BYPOSITION | MF_STRING,
                   IDM_RECENT_FIRST + UINT(i), text.c_str());
    }
    InsertMenu(file, UINT(exitAt + int(recent.size())), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void ViewerFrame::OpenWithDialog() {
    static OPENFILE_STRUCT open;
    static tagOFN ofn;
    open = OPENFILE_STRUCT{};
    static const char filter[] =
        "All files (*.*)\0*.*\0Bitmaps (*.bmp)\0*.bmp\0Text (*.txt)\0*.txt\0";
    static_assert(sizeof filter <= sizeof open.filter, "the filter fits its record");
    std::copy(filter, filter + sizeof filter, open.filter);
    if (DocClient* d = ActiveDocument(); d && !d->IsPipe()) {
        std::string folder = d->Path().substr(0, d->Path().rfind('/'));
        if (folder.size() < sizeof open.initialDir)
            std::snprintf(open.initialDir, sizeof open.initialDir, "%s", folder.c_str());
    }
    auto* dialog =
        new OPENFILE(this, 0, open, ofn,
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
    LONG chosen = dialog->Go();
    DeleteMe(dialog); // without the hook the dialog object outlives the dialog
    if (chosen) OpenDocument(open.file);
}

void ViewerFrame::ShowAbout() {
    RunModal(new ABOUTDLG(this, kProductName, kVersion, kYears, SHORT(IDI_VIEWER)));
}

LRESULT ViewerFrame::Command(UINT id, UINT control, UINT notification, LONG lParam) {
    (void)control;
    (void)notification;
    // A click on a speed-bar button leaves the keyboard focus on the button; the keys belong
    // to the document, so it gets the focus back before the command runs.
    if (speedBar && speedBar->hWnd) {
        HWND focus = GetFocus();
        if (focus && (focus == speedBar->hWnd || IsChild(speedBar->hWnd, focus))) {
            HWND document = HWND(SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
            ::SetFocus(document ? document : hWnd);
        }
    }
    DocClient* active = ActiveDocument();
    // Ctrl+C while the inspector panel has the keys copies its row, not the selection.
    if (id == IDM_COPY && inspector && inspector->hWnd && GetFocus() == inspector->hWnd) {
        inspector->CopySelected();
        return 0;
    }
    switch (id) {
    case IDM_OPEN:
        OpenWithDialog();
        return 0;
    case IDM_CLOSE:
        if (active) SendMessage(active->parent->hWnd, WM_CLOSE, 0, 0);
        return 0;
    case IDM_EXIT:
        PostMessage(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case IDM_SPEEDBAR:
        SetBar(speedBar, !placement.speedBar);
        return 0;
    case IDM_STATUSBAR:
        SetBar(status, !placement.statusBar);
        return 0;
    case IDM_INSPECTOR:
        ShowInspector(!placement.inspector);
        return 0;
    case IDM_CASCADE:
        SendMessage(hWndClient, WM_MDICASCADE, 0, 0);
        return 0;
    case IDM_TILE:
        SendMessage(hWndClient, WM_MDITILE, 0, 0);
        return 0;
    case IDM_ARRANGE:
        SendMessage(hWndClient, WM_MDIICONARRANGE, 0, 0);
        return 0;
    case IDM_MINIMIZE:
    case IDM_MAXIMIZE:
    case IDM_RESTORE:
        if (active) {
            const UINT sc = id == IDM_MINIMIZE   ? SC_MINIMIZE
                            : id == IDM_MAXIMIZE ? SC_MAXIMIZE
                                                 : SC_RESTORE;
            SendMessage(active->parent->hWnd, WM_SYSCOMMAND, sc, 0);
        }
        return 0;
    case IDM_ABOUT:
        ShowAbout();
        return 0;
    case IDM_COMPARE:
        StartCompare();
        return 0;
    case IDM_HIGHLIGHTS:
        if (RunHighlightsDialog(this, Instance()))
            for (DocClient* d : Documents())
                InvalidateRect(d->hWnd, nullptr, TRUE);
        return 0;
    case IDM_COMPARE_END:
        EndCompare();
        return 0;
    case IDM_NEXT_DIFFERENCE:
    case IDM_PREVIOUS_DIFFERENCE:
        if (compare && active && compare->Has(active))
            compare->Seek(active, id == IDM_PREVIOUS_DIFFERENCE);
        return 0;
    case IDM_KEYS:
        ShowKeysWindow(this, &keysWindow);
        return 0;
    default:
        break;
    }
    if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST) {
        size_t i = id - IDM_RECENT_FIRST;
        if (i < recent.size()) OpenDocument(std::string(recent[i]));
        return 0;
    }
    // The system commands on the menu bar (a maximized document's Restore) are the frame
    // procedure's, which hands them to the document as WM_SYSCOMMAND.
    if (id >= 0xF000) return MSG_NOT_HANDLED;
    // The document's own commands go to the active document, whose frame hands them to the
    // client that owns the view.
    if (active && MenuIsSelectable(menu, id)) {
        SendMessage(active->parent->hWnd, WM_COMMAND, WPARAM(id), lParam);
        return 0;
    }
    return MSG_NOT_HANDLED;
}

void ViewerFrame::DeleteMe(C_OBJ* child) {
    // The bars go too when the frame closes; nothing may reach them afterwards.
    if (child == status) status = nullptr;
    if (child == speedBar) speedBar = nullptr;
    if (child == inspector) inspector = nullptr;
    if (child == keysWindow) keysWindow = nullptr;
    C_MDI::DeleteMe(child);
    // A pipe's copy goes with the last window on it, once that has stopped reading it.
    const std::vector<DocClient*> open = Documents();
    for (size_t i = 0; i < pipes.size();) {
        bool used = false;
        for (DocClient* d : open)
            used = used || d->Path() == pipes[i]->Path();
        if (used)
            ++i;
        else
            pipes.erase(pipes.begin() + long(i));
    }
    UpdateMenus();
}

// Brings the items up to date just before a menu is shown; reporting the message as not handled
// leaves the normal processing to go on.
LRESULT ViewerFrame::InitMenuPopup(UINT, SHORT, SHORT) {
    UpdateMenus();
    return MSG_NOT_HANDLED;
}

LRESULT ViewerFrame::Close() {
    // A batch run's size is the run's, not the user's.
    if (hWnd && !batch) {
        RECT r{};
        placement.maximized = IsZoomed(hWnd) != 0;
        if (DocClient* d = ActiveDocument())
            placement.documentsMaximized = IsZoomed(d->parent->hWnd) != 0;
        GetWindowRect(hWnd, &r);
        if (!placement.maximized && !IsIconic(hWnd) && r.right > r.left) {
            placement.rect = r;
            placement.valid = true;
        }
        if (inspector) {
            placement.inspectorWidth = inspector->Width();
            placement.inspectorBig = inspector->BigEndian();
        }
        // And the native window on the desktop, when the frame is shown in one.
        RECT native{};
        BOOL nativeMaximized = FALSE;
        if (ZqGetLiveWindowPlacement(&native, &nativeMaximized)) {
            placement.nativeRect = native;
            placement.nativeMaximized = nativeMaximized != 0;
            placement.nativeValid = true;
        }
        profile.SavePlacement(placement);
    }
    return C_MDI::Close();
}

void ViewerFrame::StartCompare() {
    const std::vector<DocClient*> docs = Documents();
    if (docs.size() < 2) return;
    DocClient* active = ActiveDocument();
    std::vector<std::string> names;
    int first = 0, second = 1;
    for (size_t i = 0; i < docs.size(); ++i) {
        names.push_back(docs[i]->Path());
        if (docs[i] == active) first = int(i);
    }
    // The other one: the document that was active before, which the MDI client keeps next.
    second = first == 0 ? 1 : 0;
    if (active) {
        HWND next = GetWindow(active->parent->hWnd, GW_HWNDNEXT);
        for (size_t i = 0; i < docs.size(); ++i)
            if (docs[i]->parent->hWnd == next && int(i) != first) second = int(i);
    }
    int64_t shift = 0;
    if (!RunCompareDialog(this, names, &first, &second, &shift)) return;
    EndCompare();
    DocClient* a = docs[size_t(first)];
    DocClient* b = docs[size_t(second)];
    // Side by side in the client area, the first on the left.
    RECT area{};
    GetClientRect(hWndClient, &area);
    const int half = (area.right - area.left) / 2;
    for (DocClient* d : {a, b}) {
        HWND w = d->parent->hWnd;
        if (IsZoomed(w) || IsIconic(w)) SendMessage(hWndClient, WM_MDIRESTORE, WPARAM(w), 0);
    }
    MoveWindow(a->parent->hWnd, 0, 0, half, area.bottom, TRUE);
    MoveWindow(b->parent->hWnd, half, 0, area.right - half, area.bottom, TRUE);
    compare = std::make_unique<COMPARE_SESSION>(this, a, b, shift);
    for (DocClient* d : {a, b})
        InvalidateRect(d->hWnd, nullptr, TRUE);
    compare->Follow(a == ActiveDocument() ? a : b);
    DocumentChanged(a);
    DocumentChanged(b);
}

void ViewerFrame::EndCompare() {
    if (!compare) return;
    DocClient* docs[2] = {compare->First(), compare->Second()};
    compare.reset();
    for (DocClient* d : docs)
        if (d && d->hWnd) InvalidateRect(d->hWnd, nullptr, TRUE);
    UpdateMenus();
}
