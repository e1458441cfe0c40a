// The clipboard: one owner at a time, blocks of global memory per format, and for text the
// window system's CLIPBOARD selection when the live display is open.
#include "user/clipboard.h"

#include "internal/screen.h"
#include "kernel/kernel.h"
#include "user/user.h"

#include <cstring>
#include <map>
#include <string>

namespace {

struct Clipboard {
    bool open = false;
    HWND opener = 0;
    HWND owner = 0;
    std::map<UINT, HGLOBAL> blocks;
    // What it still holds when the process ends is its own to free.
    ~Clipboard() {
        for (auto& entry : blocks)
            GlobalFree(entry.second);
    }
};

Clipboard& Board() {
    // The global heap is made first, so that it is still there when the clipboard goes.
    static const DWORD heapMade = GlobalSize(0);
    (void)heapMade;
    static Clipboard board;
    return board;
}

bool IsText(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT;
}

void Drop(UINT format) {
    Clipboard& b = Board();
    auto it = b.blocks.find(format);
    if (it == b.blocks.end()) return;
    GlobalFree(it->second);
    b.blocks.erase(it);
}

// The text of a block, up to its terminating zero (or its end, when it has none).
std::string BlockText(HGLOBAL block) {
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return std::string();
    const size_t size = GlobalSize(block);
    const void* zero = std::memchr(p, 0, size);
    std::string text(p, zero ? size_t(static_cast<const char*>(zero) - p) : size);
    GlobalUnlock(block);
    return text;
}

HGLOBAL TextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return 0;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Another program's text, when the window system's clipboard holds some that we did not put
// there, replaces what the process holds.
void TakeDesktopText() {
    std::string desktop;
    if (!zqp::LiveClipboardGet(&desktop)) return;
    Clipboard& b = Board();
    auto it = b.blocks.find(CF_TEXT);
    if (it != b.blocks.end() && BlockText(it->second) == desktop) return;
    HGLOBAL block = TextBlock(desktop);
    if (!block) return;
    Drop(CF_TEXT);
    Drop(CF_OEMTEXT);
    b.blocks[CF_TEXT] = block;
    b.owner = 0;
}

} // namespace

BOOL OpenClipboard(HWND hwnd) {
    Clipboard& b = Board();
    if (b.open && b.opener != hwnd) return FALSE;
    b.open = true;
    b.opener = hwnd;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& b = Board();
    if (!b.open) return FALSE;
    b.open = false;
    b.opener = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& b = Board();
    if (!b.open) return FALSE;
    for (auto& entry : b.blocks)
        GlobalFree(entry.second);
    b.blocks.clear();
    b.owner = b.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& b = Board();
    if (!b.open || !data || GlobalSize(data) == 0) return 0;
    Drop(format);
    b.blocks[format] = data;
    if (IsText(format)) zqp::LiveClipboardSet(false, BlockText(data));
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& b = Board();
    if (!b.open) return 0;
    if (IsText(format)) TakeDesktopText();
    auto it = b.blocks.find(format);
    if (it == b.blocks.end() && format == CF_OEMTEXT) it = b.blocks.find(CF_TEXT);
    if (it == b.blocks.end() && format == CF_TEXT) it = b.blocks.find(CF_OEMTEXT);
    return it == b.blocks.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (IsText(format)) {
        std::string desktop;
        if (zqp::LiveClipboardGet(&desktop)) return TRUE;
        const auto& blocks = Board().blocks;
        return blocks.count(CF_TEXT) || blocks.count(CF_OEMTEXT);
    }
    return Board().blocks.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    return int(Board().blocks.size());
}

HWND GetClipboardOwner() {
    Clipboard& b = Board();
    return b.owner && IsWindow(b.owner) ? b.owner : HWND(0);
}

BOOL ZqSetPrimarySelection(LPCSTR text) {
    return text && zqp::LiveClipboardSet(true, text) ? TRUE : FALSE;
}
