// Copied text: on the platform's clipboard (the desktop's, live), and kept for CopiedText.
#include "copy_text.h"

#include "win16.h"

#include <cstring>

namespace {
std::string& Copied() {
    static std::string text;
    return text;
}
} // namespace

bool CopyText(const std::string& text) {
    // Kept before the clipboard is tried, so CopiedText returns this text even when the copy
    // fails.
    Copied() = text;
    if (!OpenClipboard(0)) return false;
    EmptyClipboard();
    bool taken = false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    if (char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        taken = SetClipboardData(CF_TEXT, block) != 0;
    }
    // After a successful SetClipboardData the system owns the block; it is freed here only when
    // locking or handing it over failed.
    if (block && !taken) GlobalFree(block);
    CloseClipboard();
    return taken;
}

const std::string& CopiedText() {
    return Copied();
}
