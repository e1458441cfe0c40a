// The live keyboard: SDL's key events become WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt or
// F10) with the real API's lParam, and the window system's text input becomes the
// characters that TranslateMessage makes of each key, so that keyboard layouts, dead keys
// and the keypad type what their labels say.
#include "display/sdl_live.h"
#include "internal/screen.h"
#include "user/wm_state.h"

#include <SDL.h>

#include <deque>
#include <string>

using namespace zqu;

namespace zqg {
extern const uint16_t kCp1252[256]; // gdi/codepages.cpp
}

namespace {

struct Key {
    WORD vk = 0;
    BYTE scan = 0;
    bool extended = false;
};

// Set-1 scan codes of the keys whose position SDL reports (USB usage order).
BYTE ScanOf(SDL_Scancode s) {
    static const BYTE kMain[] = {
        // A..Z
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
        // 1..9, 0
        0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
        // Return, Escape, Backspace, Tab, Space, - = [ ] \ #(non-US) ; ' ` , . /
        0x1C, 0x01, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28, 0x29, 0x33,
        0x34, 0x35,
        // Caps Lock, F1..F12, PrintScreen, ScrollLock, Pause, Insert, Home, PageUp, Delete,
        // End, PageDown, Right, Left, Down, Up, NumLock, KP / * - + Enter, KP 1..9, 0, .
        0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58, 0x37, 0x46,
        0x45, 0x52, 0x47, 0x49, 0x53, 0x4F, 0x51, 0x4D, 0x4B, 0x50, 0x48, 0x45, 0x35, 0x37, 0x4A,
        0x4E, 0x1C, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52, 0x53,
        // non-US backslash, Application
        0x56, 0x5D};
    static_assert(sizeof kMain == SDL_SCANCODE_APPLICATION - SDL_SCANCODE_A + 1);
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_APPLICATION) return kMain[s - SDL_SCANCODE_A];
    switch (s) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return 0x1D;
    case SDL_SCANCODE_LSHIFT:
        return 0x2A;
    case SDL_SCANCODE_RSHIFT:
        return 0x36;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return 0x38;
    case SDL_SCANCODE_LGUI:
        return 0x5B;
    case SDL_SCANCODE_RGUI:
        return 0x5C;
    default:
        return 0;
    }
}

// The punctuation keys by the character they give unshifted (the layout's own), else by
// their position on the US keyboard.
WORD PunctuationKey(SDL_Keycode sym, SDL_Scancode s) {
    switch (sym) {
    case ';':
        return VK_OEM_1;
    case '=':
        return VK_OEM_PLUS;
    case ',':
        return VK_OEM_COMMA;
    case '-':
        return VK_OEM_MINUS;
    case '.':
        return VK_OEM_PERIOD;
    case '/':
        return VK_OEM_2;
    case '`':
        return VK_OEM_3;
    case '[':
        return VK_OEM_4;
    case '\\':
        return VK_OEM_5;
    case ']':
        return VK_OEM_6;
    case '\'':
        return VK_OEM_7;
    default:
        break;
    }
    switch (s) {
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VK_OEM_102;
    default:
        return 0;
    }
}

Key KeyOf(const SDL_Keysym& k) {
    const SDL_Scancode s = k.scancode;
    Key out;
    out.scan = ScanOf(s);
    auto vk = [&](WORD v, bool ext = false) {
        out.vk = v;
        out.extended = ext;
        return out;
    };
    // The keypad's digits follow Num Lock, as on the real keyboard: without it they move.
    const bool num = (k.mod & KMOD_NUM) != 0;
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) {
        static const WORD kMoves[] = {VK_END,   VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR,
                                      VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
        int n = s - SDL_SCANCODE_KP_1;
        return vk(num ? (WORD)(VK_NUMPAD1 + n) : kMoves[n]);
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return vk((WORD)(VK_F1 + (s - SDL_SCANCODE_F1)));
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return vk((WORD)(VK_F13 + (s - SDL_SCANCODE_F13)));
    switch (s) {
    case SDL_SCANCODE_KP_0:
        return vk(num ? VK_NUMPAD0 : VK_INSERT);
    case SDL_SCANCODE_KP_PERIOD:
        return vk(num ? VK_DECIMAL : VK_DELETE);
    case SDL_SCANCODE_KP_DIVIDE:
        return vk(VK_DIVIDE, true);
    case SDL_SCANCODE_KP_MULTIPLY:
        return vk(VK_MULTIPLY);
    case SDL_SCANCODE_KP_MINUS:
        return vk(VK_SUBTRACT);
    case SDL_SCANCODE_KP_PLUS:
        return vk(VK_ADD);
    case SDL_SCANCODE_KP_ENTER:
        return vk(VK_RETURN, true);
    case SDL_SCANCODE_KP_COMMA:
        return vk(VK_SEPARATOR);
    case SDL_SCANCODE_RETURN:
        return vk(VK_RETURN);
    case SDL_SCANCODE_ESCAPE:
        return vk(VK_ESCAPE);
    case SDL_SCANCODE_BACKSPACE:
        return vk(VK_BACK);
    case SDL_SCANCODE_TAB:
        return vk(VK_TAB);
    case SDL_SCANCODE_SPACE:
        return vk(VK_SPACE);
    case SDL_SCANCODE_CAPSLOCK:
        return vk(VK_CAPITAL);
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return vk(VK_NUMLOCK, true);
    case SDL_SCANCODE_SCROLLLOCK:
        return vk(VK_SCROLL);
    case SDL_SCANCODE_PAUSE:
        return vk(VK_PAUSE);
    case SDL_SCANCODE_PRINTSCREEN:
        return vk(VK_SNAPSHOT, true);
    case SDL_SCANCODE_INSERT:
        return vk(VK_INSERT, true);
    case SDL_SCANCODE_DELETE:
        return vk(VK_DELETE, true);
    case SDL_SCANCODE_HOME:
        return vk(VK_HOME, true);
    case SDL_SCANCODE_END:
        return vk(VK_END, true);
    case SDL_SCANCODE_PAGEUP:
        return vk(VK_PRIOR, true);
    case SDL_SCANCODE_PAGEDOWN:
        return vk(VK_NEXT, true);
    case SDL_SCANCODE_LEFT:
        return vk(VK_LEFT, true);
    case SDL_SCANCODE_RIGHT:
        return vk(VK_RIGHT, true);
    case SDL_SCANCODE_UP:
        return vk(VK_UP, true);
    case SDL_SCANCODE_DOWN:
        return vk(VK_DOWN, true);
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return vk(VK_SHIFT);
    case SDL_SCANCODE_LCTRL:
        return vk(VK_CONTROL);
    case SDL_SCANCODE_RCTRL:
        return vk(VK_CONTROL, true);
    case SDL_SCANCODE_LALT:
        return vk(VK_MENU);
    case SDL_SCANCODE_RALT:
        return vk(VK_MENU, true);
    case SDL_SCANCODE_LGUI:
        return vk(VK_LWIN, true);
    case SDL_SCANCODE_RGUI:
        return vk(VK_RWIN, true);
    case SDL_SCANCODE_APPLICATION:
        return vk(VK_APPS, true);
    default:
        break;
    }
    // Letters and digits by what the layout puts on the key; keys of other scripts by their
    // position, as the real keyboard drivers do.
    const SDL_Keycode sym = k.sym;
    if (sym >= 'a' && sym <= 'z') return vk((WORD)('A' + (sym - 'a')));
    if (sym >= '0' && sym <= '9') return vk((WORD)sym);
    if (WORD p = PunctuationKey(sym, s)) return vk(p);
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return vk((WORD)('A' + (s - SDL_SCANCODE_A)));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return vk((WORD)('1' + (s - SDL_SCANCODE_1)));
    if (s == SDL_SCANCODE_0) return vk('0');
    return out;
}

// A key-down that the application has not translated yet, with what it typed.
struct Pending {
    MSG msg;
    std::string chars;
};
std::deque<Pending> g_pending;
constexpr size_t kMaxPending = 64;
// The key-down that text input attaches to: the last one, while its key is still down.
bool g_textOpen = false;
SDL_Scancode g_textKey = SDL_SCANCODE_UNKNOWN;
// Keys down, by scan position, so that a focus loss can let go of each once.
bool g_down[SDL_NUM_SCANCODES];
bool g_leftAlt = false;

HWND KeyTarget() {
    if (HWND f = GetFocus()) return f;
    return GetActiveWindow();
}

// Left Alt makes system keys (menus, Alt+F4); right Alt is AltGr on most layouts and types
// characters instead.
bool SystemKey(WORD vk) {
    return (g_leftAlt || vk == VK_F10) && GetAsyncKeyState(VK_CONTROL) >= 0;
}

LPARAM KeyLParam(const Key& k, bool up, bool wasDown, int repeat) {
    DWORD l = (DWORD)(repeat & 0xFFFF) | ((DWORD)k.scan << 16);
    if (k.extended) l |= 1u << 24;
    if (g_leftAlt) l |= 1u << 29;
    if (wasDown || up) l |= 1u << 30;
    if (up) l |= 1u << 31;
    return (LPARAM)(LONG)l;
}

// The control characters the real API types for keys that text input leaves out.
int ControlChar(WORD vk) {
    bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    if (g_leftAlt) return -1;
    if (ctrl && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    switch (vk) {
    case VK_RETURN:
        return ctrl ? '\n' : '\r';
    case VK_BACK:
        return ctrl ? 0x7F : 8;
    case VK_TAB:
        return ctrl ? -1 : 9;
    case VK_ESCAPE:
        return 27;
    default:
        return -1;
    }
}

// UTF-8 to Windows-1252; characters outside it become '?', as the real API's ANSI
// messages have them.
std::string ToAnsi(const char* utf8) {
    std::string out;
    const unsigned char* p = (const unsigned char*)utf8;
    while (*p) {
        uint32_t c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            c = (c << 6) | (*p++ & 0x3F);
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += (char)c;
            continue;
        }
        char b = '?';
        for (int i = 0x80; i < 0xA0; ++i)
            if (zqg::kCp1252[i] == c) b = (char)i;
        out += b;
    }
    return out;
}

} // namespace

namespace zqlive {

void HandleKey(const SDL_KeyboardEvent& e) {
    const bool up = e.type == SDL_KEYUP;
    const SDL_Scancode s = e.keysym.scancode;
    if (s < 0 || s >= SDL_NUM_SCANCODES) return;
    if (up && !g_down[s]) return; // its down went to another program, or was let go already
    g_down[s] = !up;
    // Left Alt is down for its own key-up too: the menus open when it goes up alone.
    if (s == SDL_SCANCODE_LALT && !up) g_leftAlt = true;
    if (up && s == g_textKey) g_textOpen = false;
    struct AltUp {
        bool on;
        ~AltUp() {
            if (on) g_leftAlt = false;
        }
    } altUp{up && s == SDL_SCANCODE_LALT};
    Key k = KeyOf(e.keysym);
    if (!k.vk) return;
    bool wasDown = GetAsyncKeyState(k.vk) < 0;
    SetKeyDown(k.vk, !up);
    HWND target = KeyTarget();
    if (!target) return;
    bool sys = SystemKey(k.vk);
    UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    LPARAM lParam = KeyLParam(k, up, wasDown || e.repeat, 1);
    PostInput(target, msg, k.vk, lParam);
    if (up) return;
    Pending p;
    p.msg = MSG{target, msg, k.vk, lParam, 0, {0, 0}};
    int c = ControlChar(k.vk);
    if (c >= 0) p.chars.assign(1, (char)c);
    if (g_pending.size() >= kMaxPending) g_pending.pop_front();
    g_pending.push_back(p);
    g_textOpen = true;
    g_textKey = s;
}

void HandleText(const SDL_TextInputEvent& e) {
    // Ctrl with a key types nothing (Ctrl+Alt is AltGr, which does).
    if (GetAsyncKeyState(VK_CONTROL) < 0 && GetAsyncKeyState(VK_MENU) >= 0) return;
    std::string chars;
    if (ZqUtf8Text()) {
        // As typed: the UTF-8 bytes, one character message each, less control characters.
        for (const char* p = e.text; *p; ++p)
            if ((unsigned char)*p >= 0x20 && *p != 0x7F) chars += *p;
    } else {
        chars = ToAnsi(e.text);
    }
    if (chars.empty()) return;
    if (g_textOpen && !g_pending.empty()) {
        g_pending.back().chars += chars;
        return;
    }
    // Text without a key of its own (an input method's result): characters straight away.
    HWND target = KeyTarget();
    if (!target) return;
    for (char c : chars)
        PostInput(target, WM_CHAR, (BYTE)c, 1);
}

void SyncLocks() {
    const SDL_Keymod mod = SDL_GetModState();
    const struct {
        int vk;
        bool on;
    } locks[] = {{VK_CAPITAL, (mod & KMOD_CAPS) != 0}, {VK_NUMLOCK, (mod & KMOD_NUM) != 0}};
    for (const auto& l : locks) {
        if (((GetKeyState(l.vk) & 1) != 0) == l.on || KeyIsDown(l.vk)) continue;
        // A press and a release toggle the key's state, as a key message taken would.
        NoteKeyMessage(MSG{0, WM_KEYDOWN, (WPARAM)l.vk, 0, 0, {0, 0}});
        NoteKeyMessage(MSG{0, WM_KEYUP, (WPARAM)l.vk, 0, 0, {0, 0}});
    }
}

void ReleaseKeys() {
    if (g_down[SDL_SCANCODE_LALT] || g_down[SDL_SCANCODE_RALT]) zqu::MadeUpAltRelease();
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        if (!g_down[s]) continue;
        SDL_KeyboardEvent e{};
        e.type = SDL_KEYUP;
        e.keysym.scancode = (SDL_Scancode)s;
        e.keysym.sym = SDL_GetKeyFromScancode((SDL_Scancode)s);
        e.keysym.mod = (Uint16)SDL_GetModState();
        HandleKey(e);
    }
    g_textOpen = false;
}

} // namespace zqlive

bool zqp::LiveKeyChars(const MSG& msg, std::string* chars) {
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
        const MSG& m = it->msg;
        if (m.hwnd == msg.hwnd && m.message == msg.message && m.wParam == msg.wParam &&
            m.lParam == msg.lParam) {
            if (chars) *chars = it->chars;
            // The text of this key is complete once it is translated.
            if (std::next(it) == g_pending.end()) g_textOpen = false;
            g_pending.erase(it);
            return true;
        }
    }
    return false;
}
