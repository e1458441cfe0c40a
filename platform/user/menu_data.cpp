// Menus as data: handles, items and their states, editing calls, and LoadMenu from the
// registered flat lists. Menus are shared between windows by handle, as the API has it.
#include "user/dlg_internal.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace zqd {

namespace {

// Keeps menus in one table keyed by handle, so windows that use the same HMENU see the same items
// and states. FindMenu turns a handle into the menu's data, and LocateItem finds one item by
// position or, through the pop-ups, by command. Appending, inserting and modifying share MakeItem,
// so stored flags are filtered in one place. A pop-up belongs to the item that opens it: deleting
// the item or destroying its menu destroys the pop-up as well, while RemoveMenu leaves it to the
// caller. LoadMenu builds a tree from a flat list with the same public calls.
constexpr HMENU kFirstHandle = 0x5000;

// std::map keeps its nodes in place, so a MenuData pointer stays valid while other menus come and
// go, until its own menu is erased.
std::map<HMENU, MenuData>& Menus() {
    static std::map<HMENU, MenuData> table;
    return table;
}

HMENU g_next = kFirstHandle;

HMENU NewMenu(bool popup) {
    auto& menus = Menus();
    // The range 0x5000 to 0xFFFF has 0xB000 handles and at most 0xAFFF are in use, so the search
    // below finds a free one and ends.
    if (menus.size() >= 0xFFFF - kFirstHandle) return 0;
    // Handles are not reused at once, so a stale handle rarely names a new menu.
    while (menus.count(g_next) || g_next < kFirstHandle)
        g_next = g_next == 0xFFFF ? kFirstHandle : g_next + 1;
    HMENU h = g_next;
    g_next = g_next == 0xFFFF ? kFirstHandle : g_next + 1;
    menus[h].isPopup = popup;
    return h;
}

// The bits an item keeps; the rest of a call's flags say how to find or change it.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                            MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_SEPARATOR |
                            MF_HELP;

// State comes from flags alone, so an item built here to replace another inherits nothing from it.
MenuItem MakeItem(UINT flags, UINT id, LPCSTR text) {
    MenuItem item;
    item.flags = flags & kStateBits;
    if (flags & MF_POPUP) {
        item.popup = (HMENU)id;
        // A pop-up item stores its handle in both fields. The menu behind it counts as a pop-up
        // from now on, even if CreateMenu made it.
        item.id = id;
        if (MenuData* sub = FindMenu(item.popup)) sub->isPopup = true;
    } else {
        item.id = (flags & MF_SEPARATOR) ? 0 : id;
    }
    // Bitmap and owner-drawn items carry a value in place of the text pointer.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text && !IS_INTRESOURCE(text))
        item.text = text;
    return item;
}

// For a pop-up item the id is a menu handle and must name a living menu; other ids are taken as
// they are.
bool ValidNewItem(UINT flags, UINT id) {
    return !(flags & MF_POPUP) || (FindMenu((HMENU)id) != nullptr);
}

// Takes the menu out of the table before following its pop-ups, so a menu met again on the way
// down is no longer found and the walk stops there.
void DestroyTree(HMENU menu, int depth) {
    auto it = Menus().find(menu);
    if (it == Menus().end()) return;
    // Moved out first: erasing the entry destroys its vector, which the loop below still needs.
    std::vector<MenuItem> items = std::move(it->second.items);
    Menus().erase(it);
    if (depth > 64) return; // a menu that contains itself: the loop ends here
    for (const MenuItem& item : items)
        if (item.flags & MF_POPUP) DestroyTree(item.popup, depth + 1);
}

// Walks depth first in item order. owner and index describe the menu that holds the item directly,
// not the one the search began with: if item 0 of a bar opens a pop-up with ids 10 and 11, a
// search for 11 gives that pop-up as owner and index 1. The result points into the item vector, so
// an insert or erase in that menu invalidates it.
MenuItem* Search(HMENU menu, UINT id, HMENU* owner, int* index, int depth) {
    MenuData* m = FindMenu(menu);
    if (!m || depth > 64) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        if (item.flags & MF_POPUP) {
            // The contents of a pop-up are searched before its own handle is compared, so a
            // command inside it with the same number wins.
            if (MenuItem* found = Search(item.popup, id, owner, index, depth + 1)) return found;
            if (item.popup == (HMENU)id) {
                if (owner) *owner = menu;
                if (index) *index = (int)i;
                return &m->items[i];
            }
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            if (owner) *owner = menu;
            if (index) *index = (int)i;
            return &item;
        }
    }
    return nullptr;
}

// Reads one level of the list and leaves i just past it. A pop-up entry is followed at once by its
// own items, and MF_END marks the last entry of a level. With File (pop-up), Open, Exit (end),
// Help (pop-up, end), About (end), the nested call reads Open and Exit and returns with i at 3,
// where the outer level goes on with Help.
HMENU Build(const std::vector<ZqMenuItem>& list, size_t& i, bool popup, int depth) {
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    if (!menu) return 0;
    while (i < list.size()) {
        const ZqMenuItem& it = list[i++];
        UINT flags = it.flags & ~(UINT)MF_END;
        if (it.flags & MF_POPUP) {
            // i is passed by reference, so the nested call also moves this level past the submenu.
            // Too deep a nesting yields 0 and fails the whole load.
            HMENU sub = depth < 16 ? Build(list, i, true, depth + 1) : 0;
            if (!sub) {
                // Pop-ups already appended to this menu are destroyed with it.
                DestroyMenu(menu);
                return 0;
            }
            AppendMenu(menu, flags, sub, it.text);
        } else {
            AppendMenu(menu, flags, it.id, it.text);
        }
        // Tested only after the submenu was read: the last entry of a level may be a pop-up whose
        // items still follow.
        if (it.flags & MF_END) break;
    }
    return menu;
}

} // namespace

// Null for a handle that is not in the table, 0 among them; the public calls rely on this to turn
// bad handles away.
MenuData* FindMenu(HMENU menu) {
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

// A position counts in this menu only, while a command id is searched through the pop-ups too.
// owner and index may be null and stay untouched when nothing is found.
MenuItem* LocateItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index) {
    MenuData* m = FindMenu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = menu;
        if (index) *index = (int)item;
        return &m->items[item];
    }
    return Search(menu, item, owner, index, 0);
}

} // namespace zqd

using namespace zqd;

HMENU CreateMenu() {
    return NewMenu(false);
}
HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL IsMenu(HMENU menu) {
    return FindMenu(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR text) {
    MenuData* m = FindMenu(menu);
    if (!m || !ValidNewItem(flags, idNewItem) || (flags & MF_POPUP && (HMENU)idNewItem == menu))
        return FALSE;
    m->items.push_back(MakeItem(flags, idNewItem, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR text) {
    if (!FindMenu(menu) || !ValidNewItem(flags, idNewItem)) return FALSE;
    if (flags & MF_BYPOSITION) {
        MenuData* m = FindMenu(menu);
        // A position past the end appends: with 3 items, position 10 becomes 3.
        size_t at = position >= m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + (long)at, MakeItem(flags, idNewItem, text));
        return TRUE;
    }
    HMENU owner = 0;
    int index = 0;
    // By command, the new item goes in front of the one found and into the menu that holds it,
    // which may be a pop-up below the given menu.
    if (!LocateItem(menu, position, MF_BYCOMMAND, &owner, &index)) return FALSE;
    MenuData* m = FindMenu(owner);
    m->items.insert(m->items.begin() + index, MakeItem(flags, idNewItem, text));
    return TRUE;
}

// The item is built anew from flags, so a check mark or gray state that the call does not repeat
// is gone afterwards.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR text) {
    MenuItem* item = LocateItem(menu, position, flags, nullptr, nullptr);
    if (!item || !ValidNewItem(flags, idNewItem)) return FALSE;
    // Read now, because the assignment below overwrites the only copy of the handle in this item.
    HMENU oldPopup = (item->flags & MF_POPUP) ? item->popup : 0;
    *item = MakeItem(flags, idNewItem, text);
    // The pop-up an item loses goes with it, unless the item now opens it again.
    if (oldPopup && oldPopup != item->popup) DestroyMenu(oldPopup);
    return TRUE;
}

static BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    HMENU owner = 0;
    int index = 0;
    MenuItem* item = LocateItem(menu, position, flags, &owner, &index);
    if (!item) return FALSE;
    // Copied before the erase, which invalidates item.
    HMENU popup = (item->flags & MF_POPUP) ? item->popup : 0;
    MenuData* m = FindMenu(owner);
    m->items.erase(m->items.begin() + index);
    if (destroyPopup && popup) DestroyMenu(popup);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, false);
}

// Picks the edit by the first flag that matches and inserts when none does. The flag is taken off
// first because, in the Windows API, MF_APPEND shares its bit with MF_OWNERDRAW and MF_CHANGE with
// MF_HILITE; MakeItem would store it as item state.
BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR text, UINT idNewItem, UINT flags) {
    if (flags & MF_APPEND) return AppendMenu(menu, flags & ~(UINT)MF_APPEND, idNewItem, text);
    if (flags & MF_DELETE) return DeleteMenu(menu, cmd, flags & ~(UINT)MF_DELETE);
    if (flags & MF_REMOVE) return RemoveMenu(menu, cmd, flags & ~(UINT)MF_REMOVE);
    if (flags & MF_CHANGE) return ModifyMenu(menu, cmd, flags & ~(UINT)MF_CHANGE, idNewItem, text);
    return InsertMenu(menu, cmd, flags, idNewItem, text);
}

// enable carries both the new state and the MF_BYPOSITION choice. Returns the old gray and
// disabled bits, so 0 means the item was enabled and -1 that it was not found.
BOOL EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable) {
    MenuItem* item = LocateItem(menu, idEnableItem, enable, nullptr, nullptr);
    if (!item) return -1;
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags =
        (item->flags & ~(UINT)(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return (BOOL)previous;
}

BOOL CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check) {
    MenuItem* item = LocateItem(menu, idCheckItem, check, nullptr, nullptr);
    if (!item) return -1;
    UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~(UINT)MF_CHECKED) | (check & MF_CHECKED);
    return (BOOL)previous;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT idHiliteItem, UINT hilite) {
    MenuItem* item = LocateItem(menu, idHiliteItem, hilite, nullptr, nullptr);
    if (!item) return FALSE;
    item->flags = (item->flags & ~(UINT)MF_HILITE) | (hilite & MF_HILITE);
    if (hwnd && GetMenu(hwnd) == menu) DrawMenuBar(hwnd);
    return TRUE;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = LocateItem(menu, id, flags, nullptr, nullptr);
    if (!item) return 0xFFFF;
    if (item->flags & MF_POPUP) {
        MenuData* sub = FindMenu(item->popup);
        UINT count = sub ? (UINT)sub->items.size() : 0;
        // The item count sits in the high byte, the flags in the low one: a plain pop-up item with
        // 3 entries gives 0x310, as MF_POPUP is 0x10.
        return (UINT)(((count & 0xFF) << 8) | (item->flags & 0xFF) | MF_POPUP);
    }
    return item->flags;
}

int GetMenuItemCount(HMENU menu) {
    MenuData* m = FindMenu(menu);
    return m ? (int)m->items.size() : -1;
}

// A pop-up item answers 0xFFFF just as a bad position does; a separator answers 0, the id MakeItem
// gave it.
UINT GetMenuItemID(HMENU menu, int position) {
    MenuData* m = FindMenu(menu);
    if (!m || position < 0 || position >= (int)m->items.size()) return 0xFFFF;
    const MenuItem& item = m->items[(size_t)position];
    return (item.flags & MF_POPUP) ? 0xFFFF : item.id;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags) {
    MenuItem* item = LocateItem(menu, id, flags, nullptr, nullptr);
    if (!item) return 0;
    // Without a buffer the full length comes back, not counting the terminator.
    if (!buffer || maxCount <= 0) return (int)item->text.size();
    // One byte is kept for the terminator: "Open" with maxCount 3 copies "Op" and returns 2.
    size_t n = std::min(item->text.size(), (size_t)maxCount - 1);
    memcpy(buffer, item->text.data(), n);
    buffer[n] = 0;
    return (int)n;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuData* m = FindMenu(menu);
    if (!m || position < 0 || position >= (int)m->items.size()) return 0;
    const MenuItem& item = m->items[(size_t)position];
    return (item.flags & MF_POPUP) ? item.popup : 0;
}

// Returns 0 when the name is not registered or when a part of the tree could not be built.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name) {
    const std::vector<ZqMenuItem>* list = FindMenuResource(hInstance, name);
    if (!list) return 0;
    size_t i = 0;
    return Build(*list, i, false, 0);
}
