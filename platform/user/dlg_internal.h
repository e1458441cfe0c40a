#pragma once
// Internals shared by the dialog manager, the controls, menus, accelerators and the MDI
// client: the tables of registered templates, menus and accelerators, per-window state
// tables, and small helpers for painting and notifying. Nothing outside these files uses it.

#include "gdi/gdi.h"
#include "user/dialogs.h"
#include "user/user.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zqd {

// ---- class names
inline constexpr const char* kDialogClass = "#32770";
inline constexpr const char* kMenuPopupClass = "#32768";

// ---- registered resources (dlg_resources.cpp)
// A copied template: the strings live in the record, the public view points into it.
struct StoredDialog {
    ZqDialogTemplate view{};
    std::vector<ZqDialogItem> items;
    std::vector<std::string> strings; // stable storage (reserved up front)
};
const StoredDialog* FindDialog(HINSTANCE hInstance, LPCSTR name);
const std::vector<ZqMenuItem>* FindMenuResource(HINSTANCE hInstance, LPCSTR name);
const std::vector<ACCEL>* FindAccelResource(HINSTANCE hInstance, LPCSTR name);
// "#12" for integer names (also for the string "#12"), upper case for string names.
std::string ResourceKey(LPCSTR name);

// ---- per-window state, erased when the window goes away (WM_NCDESTROY)
template <class T> class StateTable {
  public:
    T* Get(HWND hwnd) {
        auto it = m_map.find(hwnd);
        return it == m_map.end() ? nullptr : it->second.get();
    }
    T* Create(HWND hwnd) {
        auto& slot = m_map[hwnd];
        slot = std::make_unique<T>();
        return slot.get();
    }
    void Erase(HWND hwnd) { m_map.erase(hwnd); }

  private:
    std::unordered_map<HWND, std::unique_ptr<T>> m_map;
};

// ---- dialog state (dlg_create.cpp)
struct DialogState {
    HFONT font = 0;
    bool ownsFont = false;
    SIZE baseUnits{8, 16};
    bool modal = false;
    bool ended = false;
    int result = 0;
    WORD defId = IDOK;
    HWND lastFocus = 0; // restored when the dialog gets the focus back
};
DialogState* FindDialogState(HWND hDlg);
void DialogNcCreate(HWND hDlg);  // the first message: takes the pending procedure
void DialogNcDestroy(HWND hDlg); // the last message: frees the font and the state
void SetDialogFocus(HWND hDlg, HWND control);
// The child of hDlg that is or contains hwnd (a combo box's edit counts as the combo box).
HWND DirectChildOf(HWND hDlg, HWND hwnd);
// True when hwnd's class procedure is the dialog manager's (a window made by CreateDialog).
bool IsDialogWindow(HWND hwnd);

// ---- controls
// The predefined class procedures.
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MdiClientProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MenuPopupProc(HWND, UINT, WPARAM, LPARAM);

// A private message: the window that receives a list box's notifications (a combo box's
// dropped list is a pop-up, so its parent is not the combo box). wParam = the window.
inline constexpr UINT kLbSetNotify = WM_USER + 0x7F0;
// A private notification of a list box to that window: the mouse was released on an item.
inline constexpr WORD kLbnClickUp = 0x7F00;
// A private message: the edit of a combo box hands it a key it does not use (wParam = the key,
// lParam nonzero for a system key). Returns nonzero when the combo box took it.
inline constexpr UINT kCbEditKey = WM_USER + 0x7F2;
// A private message: a button clicks itself (mnemonics, arrow keys onto radio buttons).
inline constexpr UINT kBmClick = WM_USER + 0x7F1;

// WM_COMMAND from a control to its parent, with the 16-bit layout (id; window, code).
void NotifyParent(HWND control, WORD code);
void NotifyWindow(HWND target, HWND control, WORD code);
DWORD StyleOf(HWND hwnd);
// The font a control draws with: what WM_SETFONT gave it, else the system font.
HFONT ControlFont(HFONT font);
// Text colour and background brush for a control, asking the parent with WM_CTLCOLOR first.
HBRUSH ControlBrush(HWND control, HDC hdc, int ctlType);
// Strips '&' prefixes ("&&" gives "&"); *mnemonic gets the prefixed character (0 for none).
std::string StripPrefix(const std::string& text, char* mnemonic = nullptr);
std::string WindowTextOf(HWND hwnd);
int FontHeight(HFONT font); // tmHeight + tmExternalLeading

// ---- menus (menu_data.cpp)
struct MenuItem {
    UINT flags = 0; // MF_* bits as stored (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
    UINT id = 0;
    HMENU popup = 0;
    std::string text;
};
struct MenuData {
    bool isPopup = false;
    std::vector<MenuItem> items;
};
MenuData* FindMenu(HMENU menu);
// Finds an item by command (searching pop-ups too) or by position. *owner gets the menu that
// holds it, *index its position there.
MenuItem* LocateItem(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr,
                     int* index = nullptr);
// How a pop-up menu opens. barIndex >= 0: it is that item of the menu bar (WM_INITMENUPOPUP's
// index); inBar: it or the pop-up it hangs from came from the bar, so Left and Right may step
// along the bar; selectFirst: its first item is highlighted, as when the keyboard opens it.
struct PopupOpening {
    int barIndex = -1;
    bool inBar = false;
    bool selectFirst = false;
};
// How it closed: the command chosen (0 for none); step -1/+1 when Left/Right asked for the
// bar's previous/next item; closeAll when the whole menu, submenus and all, is to close.
struct PopupOutcome {
    UINT command = 0;
    int step = 0;
    bool closeAll = false;
};
// Runs a pop-up menu modally at a screen point.
PopupOutcome RunPopup(HWND owner, HMENU popup, int screenX, int screenY, const PopupOpening& how);

// ---- MDI (mdi_client.cpp)
HWND MdiActiveChild(HWND client);
HWND MdiClientOf(HWND child); // the MDI client that holds child (its parent), or 0
// A document was maximized or restored by other means than its client (ShowWindow).
void MdiNoteSize(HWND child, WPARAM sizeType);

} // namespace zqd
