// C_OBJ: the child ring, the walk up to the desk, and the shared services (message boxes from
// string resources, the most-recently-used combo box, rectangle conversion).
#include "obj.h"

#include "desk.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Letters a-z compare as A-Z; every other byte as it is.
int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// The caption is loaded like the text (at most 62 characters); id 0 passes no caption.
SHORT ShowResourceBox(HWND owner, HINSTANCE instance, const char* text, SHORT captionId,
                      WORD type) {
    char caption[64];
    const char* shown = nullptr;
    if (captionId != 0) {
        caption[0] = 0;
        LoadString(instance, UINT(captionId), caption, 63);
        shown = caption;
    }
    return SHORT(MessageBox(owner, text, shown, type));
}

} // namespace

C_OBJ::C_OBJ()
    : next(nullptr), prev(nullptr), children(nullptr), parent(nullptr), classCount(0), hWnd(0),
      hWndClient(0), id(0) {}

C_OBJ::~C_OBJ() = default;

HINSTANCE C_OBJ::Instance() {
    return parent ? parent->Instance() : 0;
}

C_DESK* C_OBJ::Desk() {
    return parent ? parent->Desk() : nullptr;
}

LONG C_OBJ::AddToCBox(char* text, WORD itemId, SHORT caseSensitive) {
    // Items are read into a 128-byte buffer; a longer item gets a buffer of its own size,
    // so an item the host added without limit cannot overrun it.
    char fixed[128];
    std::vector<char> large;
    for (WORD i = 0;; ++i) {
        LRESULT length = SendDlgItemMessage(hWnd, itemId, CB_GETLBTEXTLEN, i, 0);
        if (length == CB_ERR) break;
        char* item = fixed;
        if (length >= static_cast<LRESULT>(sizeof fixed)) {
            large.assign(static_cast<size_t>(length) + 1, 0);
            item = large.data();
        }
        item[0] = 0;
        if (SendDlgItemMessage(hWnd, itemId, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item)) ==
            CB_ERR)
            break;
        bool equal = caseSensitive ? std::strcmp(text, item) == 0 : CompareNoCase(text, item) == 0;
        if (equal) {
            SendDlgItemMessage(hWnd, itemId, CB_DELETESTRING, i, 0);
            break;
        }
        if (i == 0xFFFF) break;
    }
    return SendDlgItemMessage(hWnd, itemId, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
}

LONG C_OBJ::AddToCBox(DWORD value, WORD itemId, SHORT /*flag*/) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return AddToCBox(text, itemId, 0);
}

C_OBJ* C_OBJ::Insert(C_OBJ* child) {
    if (children == nullptr) {
        child->prev = child;
        child->next = child;
        children = child;
    } else {
        child->next = children;
        child->prev = children->prev;
        children->prev->next = child;
        children->prev = child;
    }
    return child;
}

void C_OBJ::DeleteMe(C_OBJ* child) {
    if (children == nullptr) return;
    if (child->next == child) {
        child->prev = nullptr;
        child->next = nullptr;
        children = nullptr;
    } else {
        if (children == child) children = child->next;
        child->prev->next = child->next;
        child->next->prev = child->prev;
    }
    delete child;
}

LRESULT C_OBJ::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void C_OBJ::PositionWindow(tagRECT* /*area*/) {}

void C_OBJ::ProcessingFunction(WORD taskId) {
    // NOTE: an object whose parents do not reach a desk has no task to end; doing nothing
    // beats following a null desk.
    if (C_DESK* desk = Desk()) desk->EndThread(this, taskId);
}

HWND C_OBJ::FindID(WORD wanted) {
    C_OBJ* child = children;
    if (child == nullptr) return 0;
    do {
        if (child->id == wanted) return child->hWnd;
        child = child->next;
    } while (child != children);
    return 0;
}

C_OBJ* C_OBJ::FindWin(HWND h) {
    C_OBJ* child = children;
    if (child == nullptr) return nullptr;
    do {
        if (child->hWnd == h) return child;
        child = child->next;
    } while (child != children);
    return nullptr;
}

SHORT C_OBJ::TheGrapeVine(WORD code, LONG value) {
    return parent ? parent->TheGrapeVine(code, value) : 0;
}

void C_OBJ::GetInfo(WORD /*code*/, LONG /*value*/) {}

void C_OBJ::RedrawWindow() {}

void C_OBJ::ConvertToClient(HWND h, tagRECT* rect) {
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    ScreenToClient(h, &topLeft);
    ScreenToClient(h, &bottomRight);
    rect->left = topLeft.x;
    rect->top = topLeft.y;
    rect->right = bottomRight.x;
    rect->bottom = bottomRight.y;
}

SHORT C_OBJ::ResMessageBox(SHORT textId, SHORT captionId, WORD type) {
    char text[64];
    text[0] = 0;
    LoadString(Instance(), UINT(textId), text, 63);
    return ShowResourceBox(hWnd, Instance(), text, captionId, type);
}

SHORT C_OBJ::ResMessageBox(const char* text, SHORT captionId, WORD type) {
    return ShowResourceBox(hWnd, Instance(), text, captionId, type);
}

LONG C_OBJ::Go() {
    return 0;
}

SHORT C_OBJ::FilterMessage(tagMSG& /*msg*/) {
    return 1;
}
