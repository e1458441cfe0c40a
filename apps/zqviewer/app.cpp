// Start-up and the run.
#include "app.h"

#include "args.h"
#include "batch.h"
#include "compare/compare_batch.h"
#include "file_check.h"
#include "find_all.h"
#include "output.h"
#include "navigate/filter_batch.h"
#include "frame.h"
#include "harness.h"
#include "key_help.h"
#include "keys_window.h"
#include "layouts.h"
#include "message.h"
#include "panels/inspect.h"
#include "pipe_copy.h"
#include "resources/resources.h"
#include "stream.h"
#include "version.h"
#include "window/char_column.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "display/live.h"

namespace {

void Write(int fd, const std::string& text) {
    WriteAll(fd, text);
}

// With no idle task running, the desk's loop waits in GetMessage, where the headless display
// runs scripted actions: one that steps the driver and schedules itself again.
void ScriptDriver(BatchDriver* driver) {
    // The lambda holds the bare pointer, so the driver must outlive the script or the script must
    // be cleared first. A turn in which the driver is not ready takes no step but still schedules
    // the next one; the chain ends once Finished() is true.
    zqh::Script([driver]() {
        if (driver->Ready()) driver->Step();
        if (!driver->Finished()) ScriptDriver(driver);
    });
}

// About what a frame adds around a maximized document's client area: borders, caption, menu,
// speed bar and status bar.
constexpr SIZE kFrameAllowance{24, 112};
constexpr WORD kDefaultFontSize = 16;

// The character cell of the documents' default font.
SIZE CellSize(WORD fontSize) {
    HFONT f = CreateFont(fontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                         "DejaVu Sans Mono");
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The font has to be out of the DC before DeleteObject can free it.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    DeleteObject(f);
    // If the metrics could not be read, tm is still all zeros; the floor of 1 keeps FitFrame from
    // computing a target of zero pixels.
    return SIZE{std::max<LONG>(1, tm.tmAveCharWidth), std::max<LONG>(1, tm.tmHeight)};
}

// Dispatches what is waiting (layout passes, paints) before the run starts. Requests for idle
// tasks are put back for the desk's loop, which runs the tasks once it has them.
void Pump() {
    MSG msg;
    std::vector<MSG> tasks;
    // The count bounds the loop in case handlers keep posting new messages; what is left then
    // waits for the desk's loop.
    for (int i = 0; i < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == MSG_BEGIN_THREAD) {
            // Held back until the loop is over: posted again right here, the request would be the
            // next thing PeekMessage finds, and the loop would spin to its limit.
            tasks.push_back(msg);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    for (const MSG& t : tasks)
        PostMessage(t.hwnd, t.message, t.wParam, t.lParam);
}

// Sizes the frame so that the active document, maximized, shows cols x rows cells, and the
// screen to the frame.
void FitFrame(ViewerFrame* frame, int cols, int rows, bool sizeScreen) {
    // Needs an open document, since the fit is measured on its client area; without one, neither
    // frame nor screen changes.
    DocClient* d = frame->ActiveDocument();
    if (!d) return;
    // The size asked for is the frame's own, not the screen's.
    if (IsZoomed(frame->hWnd)) {
        ShowWindow(frame->hWnd, SW_RESTORE);
        Pump();
    }
    SendMessage(frame->hWndClient, WM_MDIMAXIMIZE, WPARAM(d->parent->hWnd), 0);
    Pump();
    SIZE cell = CellSize(d->FontSize());
    // Resizing the frame may change the client area by another amount, for instance when the menu
    // bar wraps, so the result is measured again, up to three times. With 8x16 cells, 80x25 wants
    // 640x400; a client of 600x380 gives dw = 40 and dh = 20, and the frame grows by just that.
    for (int pass = 0; pass < 3; ++pass) {
        RECT client{}, outer{};
        GetClientRect(d->hWnd, &client);
        GetWindowRect(frame->hWnd, &outer);
        int dw = cols * cell.cx - client.right, dh = rows * cell.cy - client.bottom;
        if (dw == 0 && dh == 0) break;
        int w = outer.right - outer.left + dw, h = outer.bottom - outer.top + dh;
        // The screen is resized before the frame moves, so the frame has room for its new size.
        // The floor of 64 applies to the screen only.
        if (sizeScreen) zqh::Init("zqviewer", std::max(w, 64), std::max(h, 64));
        MoveWindow(frame->hWnd, 0, 0, w, h, TRUE);
        Pump();
    }
    // The loop leaves the screen alone when the first pass already fits, and the frame may not
    // have taken the exact size asked for, so the screen is set from the frame's real rectangle.
    RECT outer{};
    GetWindowRect(frame->hWnd, &outer);
    if (sizeScreen) zqh::Init("zqviewer", outer.right - outer.left, outer.bottom - outer.top);
}

FileMemory ForcedMemory(const Settings& profile, const Options& o, const std::string& file) {
    FileMemory m;
    const std::string full = FullPath(file);
    if (!profile.Recall(full, &m)) {
        m = FileMemory{};
        m.mode = DetectMode(full.c_str());
        m.mask = 1;
        m.record = DefaultRecord(o.haveMode ? o.mode : m.mode);
        m.charset = DetectFileCharset(full.c_str());
    } else if (o.haveMode && m.record == DefaultRecord(m.mode)) {
        m.record = DefaultRecord(o.mode);
    }
    if (o.haveMode) m.mode = o.mode;
    if (o.haveCharset) m.charset = o.charset;
    if (o.haveTabWidth) m.tabWidth = o.tabWidth;
    if (o.haveCharColumn) m.charColumn = o.charColumn;
    if (o.haveRecord) m.record = WORD(o.record);
    if (o.haveHeader) m.header = o.header;
    if (!o.layout.empty()) m.layout = o.layout;
    return m;
}

// What the command line says about a pipe's document; its mode, unless given, comes from its
// first bytes.
FileMemory PipeMemory(const Options& o, Mode detected) {
    FileMemory m;
    m.mask = 1;
    m.mode = o.haveMode ? o.mode : detected;
    m.record = o.haveRecord ? WORD(o.record) : DefaultRecord(m.mode);
    if (o.haveHeader) m.header = o.header;
    if (!o.layout.empty()) m.layout = o.layout;
    m.charset = o.haveCharset ? o.charset : WORD(CHARSET_UTF8);
    if (o.haveTabWidth) m.tabWidth = o.tabWidth;
    if (o.haveCharColumn) m.charColumn = o.charColumn;
    return m;
}

// Opens a pipe to read as a stream: the standard input's own descriptor (a copy), a FIFO
// waiting for its writer. -1 with *why when it cannot be opened.
int OpenStream(const std::string& file, std::string* why) {
    int fd =
        file == "-" ? ::fcntl(0, F_DUPFD_CLOEXEC, 3) : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) *why = RefusalReason(errno);
    return fd;
}

int Stream(const Options& o, const LayoutSet& layouts, const Settings& profile, int outFd,
           int errFd) {
    const std::string& file = o.files[0];
    std::string why;
    const FileKind kind = CheckFile(file, &why);
    StreamRequest r;
    FileMemory m;
    if (kind == FileKind::Pipe) {
        r.fd = OpenStream(file, &why);
        if (r.fd < 0) {
            Write(errFd, "zqviewer: " + PipeName(file) + ": " + why + "\n");
            return kExitCannotOpen;
        }
        // The first 64 KiB tell the mode, as they do for a file; they are streamed first.
        r.prefix.resize(64 * 1024);
        size_t got = 0;
        while (got < r.prefix.size()) {
            const ssize_t n = ::read(r.fd, r.prefix.data() + got, r.prefix.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        r.prefix.resize(got);
        const bool text =
            LooksLikeText(reinterpret_cast<const unsigned char*>(r.prefix.data()), r.prefix.size());
        m = PipeMemory(o, text ? Mode::Text : Mode::Hex);
        // The characters as the pipe's first bytes suggest, unless asked for.
        m.charset = o.haveCharset ? o.charset
                                  : DetectCharset(reinterpret_cast<const BYTE*>(r.prefix.data()),
                                                  r.prefix.size());
        if (o.haveTabWidth) m.tabWidth = o.tabWidth;
    } else if (kind == FileKind::Refused) {
        Write(errFd, "zqviewer: " + file + ": " + why + "\n");
        return kExitCannotOpen;
    } else {
        m = ForcedMemory(profile, o, file);
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{r.fd};
    r.path = kind == FileKind::Pipe ? file : FullPath(file);
    r.mode = m.mode == Mode::Bitmap && !o.haveMode ? Mode::Hex : m.mode;
    r.record = o.haveRecord ? WORD(o.record) : 0;
    if (!o.haveRecord && r.mode == Mode::Fixed) r.record = m.record;
    r.header = m.header;
    r.radix = m.radix;
    r.mask = m.mask;
    r.text.charset = m.charset;
    r.text.tabWidth = m.tabWidth;
    r.text.showLineEnds = m.lineEnds;
    r.charColumn = m.charColumn;
    if (r.mode == Mode::User) {
        r.layout = layouts.Find(m.layout);
        if (!r.layout && o.layout.empty() && !layouts.layouts.empty())
            r.layout = &layouts.layouts.front();
        if (!r.layout) {
            Write(errFd, "zqviewer: " +
                             (o.layout.empty() ? std::string("no user layout")
                                               : "no usable layout \"" + o.layout + "\"") +
                             " (layouts are read from " +
                             (o.layoutsFile.empty() ? DefaultLayoutsPath() : o.layoutsFile) +
                             ")\n");
            return kExitUsage;
        }
    }
    std::string error;
    if (o.haveRange) {
        // A pipe's length is known at its end only: its range ends where it does.
        struct stat st {};
        if (kind != FileKind::Pipe && stat(file.c_str(), &st) != 0) {
            Write(errFd, "zqviewer: " + file + ": Could not open file for reading\n");
            return kExitCannotOpen;
        }
        const unsigned long long size =
            kind == FileKind::Pipe ? 0xFFFFFFFFull : (unsigned long long)st.st_size;
        if (!ResolveRange(o.range, size, &r.rangeStart, &r.rangeEnd, &error)) {
            Write(errFd, "zqviewer: " + file + ": " + error + "\n");
            return kExitUsage;
        }
        r.ranged = true;
    }
    bool truncated = false;
    int status = StreamAll(r, outFd, &error, &truncated);
    if (status == 1)
        Write(errFd, "zqviewer: " + file + ": " + error + "\n");
    else if (status == 2)
        Write(errFd, "zqviewer: " + error + "\n");
    if (truncated)
        Write(errFd,
              "zqviewer: " + file + ": 4 GiB or more; only its first 4294967295 bytes are shown\n");
    return status == 0 ? kExitOk : status == 1 ? kExitCannotOpen : kExitUsage;
}

} // namespace

std::string NoDisplayReason() {
    const char* x = getenv("DISPLAY");
    const char* w = getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((x && *x) || (w && *w)) return "";
    return "no display ($DISPLAY and $WAYLAND_DISPLAY are unset)";
}

int RunViewer(const std::vector<std::string>& args, HINSTANCE hInstance, int outFd, int errFd) {
    // File names, find patterns and the files' text are UTF-8 on this system: typed text too.
    ZqUseUtf8Text(TRUE);
    Options o;
    std::string error;
    if (!ParseArguments(args, &o, &error)) {
        Write(errFd, "zqviewer: " + error + "\nTry 'zqviewer --help'.\n");
        return kExitUsage;
    }
    if (o.help) {
        Write(outFd, UsageText());
        return kExitOk;
    }
    if (o.version) {
        Write(outFd, std::string("zqviewer (") + kProductName + ") " + kVersion + "\n");
        return kExitOk;
    }
    if (o.keysHelp) {
        Write(outFd, KeyHelpText());
        return kExitOk;
    }
    if (o.compare) return RunCompareBatch(o.files[0], o.files[1], o.shift, outFd, errFd, o.dump);
    if (o.find || o.findRegex || !o.filters.empty() || o.inspect || !o.extract.empty()) {
        // The searches, the inspector and the extract read a file: one that is refused ends
        // the run with its reason, a pipe is read in a copy of all it gives.
        std::string file = o.files[0], why;
        const FileKind kind = CheckFile(file, &why);
        if (kind == FileKind::Refused) {
            Write(errFd, "zqviewer: " + file + ": " + why + "\n");
            return kExitCannotOpen;
        }
        std::unique_ptr<PipeCopy> copy;
        if (kind == FileKind::Pipe) {
            copy = PipeCopy::Start(file, ViewerFolder(), &why);
            if (!copy) {
                Write(errFd, "zqviewer: " + PipeName(file) + ": " + why + "\n");
                return kExitCannotOpen;
            }
            copy->Wait();
            file = copy->Path();
        }
        if (!o.extract.empty())
            return RunExtract(copy ? file : o.files[0], o.haveRange ? &o.range : nullptr, o.extract,
                              outFd, errFd);
        if (o.find) {
            // In a byte mode whose character column shows Latin-1, text is its Latin-1 bytes.
            const FileMemory m = ForcedMemory(Settings(hInstance), o, file);
            return RunFindBatch(PipeName(o.files[0]), copy ? file : FullPath(file), o.pattern,
                                o.findHex, o.ignoreCase, outFd, errFd,
                                FindCharset(m.mode, m.charColumn, m.charset));
        }
        if (o.findRegex) {
            const FileMemory m = ForcedMemory(Settings(hInstance), o, file);
            return RunFindRegexBatch(file, FILTER_PATTERN{o.pattern, true, o.ignoreCase}, outFd,
                                     errFd, FindCharset(m.mode, m.charColumn, m.charset));
        }
        if (o.inspect) {
            std::vector<InspectRow> rows;
            if (!InspectFile(file, o.inspectOffset, o.bigEndian, &rows)) {
                Write(errFd,
                      "zqviewer: " + PipeName(o.files[0]) + ": Could not open file for reading\n");
                return kExitCannotOpen;
            }
            Write(outFd, InspectText(rows));
            return kExitOk;
        }
        std::vector<FILTER_PATTERN> patterns;
        for (const std::string& f : o.filters)
            patterns.push_back(FILTER_PATTERN{f, o.filterRegex, o.ignoreCase});
        const LINE_FILTER filter(
            patterns, o.anyFilter ? LINE_FILTER::Combine::Any : LINE_FILTER::Combine::All,
            o.invert);
        return RunFilterBatch(file, filter, o.lineNumbers, outFd, errFd);
    }
    const std::string layoutsPath = o.layoutsFile.empty() ? DefaultLayoutsPath() : o.layoutsFile;
    LayoutSet layouts = ReadLayouts(layoutsPath, !o.layoutsFile.empty());
    Settings profile(hInstance);
    const std::string oversized = profile.OversizedMessage();
    if (o.dump && o.all) {
        for (const LayoutError& e : layouts.errors)
            Write(errFd, "zqviewer: " + e.Text() + "\n");
        if (!oversized.empty()) Write(errFd, "zqviewer: " + oversized + "\n");
        return Stream(o, layouts, profile, outFd, errFd);
    }

    // Live when a display is there; otherwise the first screen as text, as --dump prints it.
    bool batch = o.Batch();
    bool live = false;
    if (!batch) {
        std::string why = NoDisplayReason();
        if (why.empty()) {
            // The native window opens where it was when the viewer last closed.
            const FramePlacement last = profile.Placement();
            if (last.nativeValid) ZqSetLiveWindowPlacement(&last.nativeRect, last.nativeMaximized);
            live = ZqOpenLiveDisplay(FALSE) == ZQ_LIVE_OPEN;
            if (!live) why = std::string("no live display: ") + ZqLiveDisplayError();
        }
        if (!live) {
            if (o.files.empty()) {
                Write(errFd, "zqviewer: " + why + "; nothing to show without a file\n");
                return kExitUsage;
            }
            Write(errFd, "zqviewer: " + why + "; printing the first screen as text\n");
            o.dump = true;
            batch = true;
        }
    }
    // A file that cannot be opened ends a batch run; live, the others are still shown.
    int status = kExitOk;
    for (const std::string& f : o.files) {
        std::string why;
        if (CheckFile(f, &why) == FileKind::Refused) {
            Write(errFd, "zqviewer: " + f + ": " + why + "\n");
            if (batch) return kExitCannotOpen;
            status = kExitCannotOpen;
        }
    }
    std::vector<KeyStroke> keys;
    std::string bad;
    if (!ParseKeys(o.keys, &keys, &bad)) {
        Write(errFd, bad.empty() ? "zqviewer: --keys holds more than " +
                                       std::to_string(kMaxKeyStrokes) + " key presses\n"
                                 : "zqviewer: unknown key \"" + bad + "\" in --keys\n");
        return kExitUsage;
    }

    // User records asked for with no layout to show them with: a batch run says so and ends,
    // as --all does; live, the documents open in Hex and the user is told.
    if (o.haveMode && o.mode == Mode::User && layouts.layouts.empty()) {
        const std::string why = "no user layout (layouts are read from " + layoutsPath + ")";
        if (batch) {
            for (const LayoutError& e : layouts.errors)
                Write(errFd, "zqviewer: " + e.Text() + "\n");
            Write(errFd, "zqviewer: " + why + "\n");
            return kExitUsage;
        }
        Write(errFd, "zqviewer: " + why + "; the files are shown in Hex\n");
    }

    FramePlacement place = profile.Placement();
    if (batch) {
        // The run's size decides. The screen and the frame start at about that size, not the
        // default screen's, so that no window has pixels it never shows; FitFrame makes the
        // size exact.
        SIZE cell = CellSize(kDefaultFontSize);
        const int w = o.cols * cell.cx + kFrameAllowance.cx;
        const int h = o.rows * cell.cy + kFrameAllowance.cy;
        zqh::Init("zqviewer", w, h);
        place.valid = true;
        place.maximized = false;
        place.rect = RECT{0, 0, w, h};
    }
    ViewerSession session(hInstance, layouts, place, batch, errFd);
    ViewerFrame* frame = session.Frame();
    if (frame && !oversized.empty()) frame->ReportError(oversized);

    for (const std::string& f : o.files) {
        std::string why;
        const FileKind kind = CheckFile(f, &why);
        const bool given = o.haveMode || o.haveRecord || o.haveHeader || !o.layout.empty();
        // A pipe's first bytes are its own to read: its mode is found from its copy.
        if (kind == FileKind::Pipe) {
            FileMemory forced = PipeMemory(o, Mode::Text);
            if (!frame->OpenPipe(f, given ? &forced : nullptr, o.haveMode))
                status = kExitCannotOpen;
            continue;
        }
        FileMemory forced = ForcedMemory(profile, o, f);
        if (!frame->OpenDocument(f, batch || given ? &forced : nullptr)) status = kExitCannotOpen;
    }

    BatchDriver driver(frame, keys, o.marks, o.snapshot);
    if (batch || o.haveSize) FitFrame(frame, o.cols, o.rows, batch);
    if (o.geometry) {
        Pump();
        DocClient* d = frame->ActiveDocument();
        RECT r{};
        if (d) GetClientRect(d->hWnd, &r);
        POINT p{0, 0};
        if (d) ClientToScreen(d->hWnd, &p);
        Write(outFd, "document " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                         std::to_string(r.right) + " " + std::to_string(r.bottom) + "\n");
    }
    if (batch) {
        session.Desk()->driver = &driver;
        ScriptDriver(&driver);
    }
    session.Desk()->Go();
    zqh::ClearScript();
    session.Desk()->driver = nullptr;
    if (batch) {
        if (o.dump) Write(outFd, driver.Output());
        if (!driver.WithoutIndex().empty()) {
            Write(errFd, "zqviewer: " + driver.WithoutIndex() +
                             ": Could not open index file (no line index can be made in the "
                             "viewer's folder: it must belong to this user and be writable by "
                             "this user alone)\n");
            status = kExitCannotOpen;
        }
        if (!o.snapshot.empty() && !driver.SnapshotWritten()) {
            // The run ended before its last step when the keys closed the window (or a quit
            // signal came): then there was nothing to write, which is no write error.
            const std::string& why = driver.SnapshotError();
            if (!driver.Finished() && !ZqQuitSignal())
                Write(errFd, "zqviewer: " + o.snapshot +
                                 ": not written: the keys closed the window before the end\n");
            else if (driver.Finished())
                Write(errFd, "zqviewer: " + o.snapshot + ": could not write the snapshot" +
                                 (why.empty() ? "" : " (" + why + ")") + "\n");
            status = kExitCannotOpen;
        }
    }
    return status;
}

// ---------------------------------------------------------------- session

void ViewerDesk::ExecuteAThread() {
    // A driver step takes the place of one idle task. While the driver is not ready the tasks go
    // on, among them the text indexing that Ready() waits for.
    if (driver && driver->Ready()) {
        driver->Step();
        return;
    }
    C_MDIDSK::ExecuteAThread();
}

SHORT ViewerDesk::MessageTranslated(tagMSG& msg) {
    if (SHORT r = C_MDIDSK::MessageTranslated(msg)) return r;
    auto* frame = dynamic_cast<ViewerFrame*>(children);
    KeysDialog* keys = frame ? frame->KeysWindow() : nullptr;
    if (!keys || !keys->hWnd || !IsWindow(keys->hWnd)) return 0;
    if (msg.hwnd != keys->hWnd && !IsChild(keys->hWnd, msg.hwnd)) return 0;
    return SHORT(IsDialogMessage(keys->hWnd, &msg));
}

void RegisterViewerClasses(C_DESK* desk) {
    desk->Register(kFrameClass, "ZqViewerFrame", MDIGLOBALMSGHANDLER, MAKEINTRESOURCE(IDR_MENU),
                   MAKEINTRESOURCE(IDI_VIEWER), 0, IDC_ARROW, GRAY_BRUSH);
    desk->Register(kDocumentClass, "ZqViewerDocument", MDIGLOBALMSGHANDLER, nullptr,
                   MAKEINTRESOURCE(IDI_VIEWER), CS_HREDRAW | CS_VREDRAW, IDC_ARROW, WHITE_BRUSH);
    desk->Register(kClientClass, "ZqViewerClient", GLOBALMSGHANDLER, nullptr, nullptr,
                   CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW, WHITE_BRUSH);
    desk->Register(kInspectorClass, "ZqViewerInspector", GLOBALMSGHANDLER, nullptr, nullptr,
                   CS_HREDRAW | CS_VREDRAW, IDC_ARROW, WHITE_BRUSH);
    desk->SetAccelerator(MAKEINTRESOURCE(IDR_ACCEL));
}

ViewerSession::ViewerSession(HINSTANCE hInstance, const LayoutSet& layouts,
                             const FramePlacement& placement, bool batch, int errFd) {
    RegisterViewerResources(hInstance);
    desk = new ViewerDesk(hInstance);
    RegisterViewerClasses(desk);
    frame = new ViewerFrame(desk, placement, layouts, batch);
    frame->SetErrorOutput(errFd);
    frame->Go();
    frame->MakeBars();
    // Laid out now, not from the queue: the documents opened next take their size from the
    // MDI client's.
    if (frame->hWnd) SendMessage(frame->hWnd, WM_USER, 0, 0);
    // Every error on stderr in batch mode; live, one box with the first few, however many.
    if (batch) {
        for (const LayoutError& e : layouts.errors)
            frame->ReportError(e.Text());
    } else if (!layouts.errors.empty()) {
        for (const LayoutError& e : layouts.errors)
            Write(errFd, "zqviewer: " + e.Text() + "\n");
        frame->ReportError(LayoutErrorsSummary(layouts.errors));
    }
}

ViewerSession::~ViewerSession() {
    // The frame is still there when a run ended from a script: close it as the user would,
    // so that every document leaves its memory in the profile.
    if (desk->children && IsWindow(desk->children->hWnd)) {
        SendMessage(desk->children->hWnd, WM_CLOSE, 0, 0);
        Pump();
    }
    // Only the desk is deleted here. The frame pointer is never deleted by this class, and Frame()
    // checks desk->children before handing it out.
    delete desk;
}

ViewerFrame* ViewerSession::Frame() const {
    return desk->children ? frame : nullptr;
}

// Each step is one message or, with the queue empty, one idle task, so messages always go first.
void ViewerSession::Settle(int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == MSG_BEGIN_THREAD) {
                // Started directly, unlike in Pump, because the desk's own loop is not running
                // here to pick the request up.
                desk->BeginThread(reinterpret_cast<C_OBJ*>(msg.lParam), WORD(msg.wParam));
                continue;
            }
            if (msg.message == WM_QUIT) return;
            if (!desk->MessageTranslated(msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // An empty first slot means that no task is left, and with no message waiting either,
        // everything has settled.
        if (!desk->tasks[0].obj) return;
        desk->ExecuteAThread();
    }
}
