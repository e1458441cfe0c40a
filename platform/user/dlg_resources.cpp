// Dialog templates, menus and accelerator tables registered as C++ data per module. The
// tables copy what they are given, so callers may register from temporaries.
#include "user/dlg_internal.h"

#include <cctype>
#include <map>
#include <utility>

namespace zqd {

namespace {

using Key = std::pair<HINSTANCE, std::string>;

// A static inside a function is built on first use, so templates can be registered from
// initializers of global objects whatever order those run in. The other tables work the same way.
std::map<Key, std::unique_ptr<StoredDialog>>& Dialogs() {
    static std::map<Key, std::unique_ptr<StoredDialog>> table;
    return table;
}
std::map<Key, std::vector<ZqMenuItem>>& Menus() {
    static std::map<Key, std::vector<ZqMenuItem>> table;
    return table;
}
// Menu strings are kept apart so the stored items can point at them for the table's life.
std::map<Key, std::vector<std::unique_ptr<std::string>>>& MenuStrings() {
    static std::map<Key, std::vector<std::unique_ptr<std::string>>> table;
    return table;
}
std::map<Key, std::vector<ACCEL>>& Accels() {
    static std::map<Key, std::vector<ACCEL>> table;
    return table;
}

// Must pass before ResourceKey is called, which would otherwise turn a null name into "#0".
bool ValidName(LPCSTR name) {
    return name && (IS_INTRESOURCE(name) ? LOWORD(name) != 0 : true);
}

} // namespace

// Integer 12, "#12", "#012" and "#65548" all give "#12", since numbers are cut to 16 bits (65548 -
// 65536 = 12). "#1a" is not a number and becomes "#1A".
std::string ResourceKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(name));
    std::string key = name;
    if (key.size() > 1 && key[0] == '#') {
        bool digits = true;
        for (size_t i = 1; i < key.size(); ++i)
            digits = digits && isdigit((unsigned char)key[i]);
        if (digits) return "#" + std::to_string(std::stoul(key.substr(1)) & 0xFFFF);
    }
    for (char& c : key)
        c = (char)toupper((unsigned char)c);
    return key;
}

// The record stays valid until the same module and name are registered again, which frees it; a
// pointer must not be held across that.
const StoredDialog* FindDialog(HINSTANCE hInstance, LPCSTR name) {
    if (!ValidName(name)) return nullptr;
    auto it = Dialogs().find({hInstance, ResourceKey(name)});
    return it == Dialogs().end() ? nullptr : it->second.get();
}

const std::vector<ZqMenuItem>* FindMenuResource(HINSTANCE hInstance, LPCSTR name) {
    if (!ValidName(name)) return nullptr;
    auto it = Menus().find({hInstance, ResourceKey(name)});
    return it == Menus().end() ? nullptr : &it->second;
}

const std::vector<ACCEL>* FindAccelResource(HINSTANCE hInstance, LPCSTR name) {
    if (!ValidName(name)) return nullptr;
    auto it = Accels().find({hInstance, ResourceKey(name)});
    return it == Accels().end() ? nullptr : &it->second;
}

} // namespace zqd

using namespace zqd;

BOOL ZqRegisterDialog(HINSTANCE hInstance, LPCSTR name, const ZqDialogTemplate* dialog) {
    if (!ValidName(name) || !dialog || (dialog->itemCount && !dialog->items)) return FALSE;
    auto stored = std::make_unique<StoredDialog>();
    // Reserve so the c_str() pointers taken below stay valid: caption, font, menu, class and
    // two strings per item.
    stored->strings.reserve(4 + 2 * dialog->itemCount);
    // Integer resource names (MAKEINTRESOURCE) are kept as they are; strings are copied.
    auto keep = [&](LPCSTR s) -> LPCSTR {
        if (!s || IS_INTRESOURCE(s)) return s;
        // Growing past the reserved size would move the strings, and a short string keeps its
        // characters inside the object, so earlier pointers would dangle. A new string field needs
        // a larger reserve above.
        stored->strings.emplace_back(s);
        return stored->strings.back().c_str();
    };
    // Copies the plain fields; the pointers still refer to the caller's data until the lines below
    // replace them.
    stored->view = *dialog;
    stored->view.caption = keep(dialog->caption);
    stored->view.fontName = keep(dialog->fontName);
    stored->view.menu = keep(dialog->menu);
    stored->view.className = keep(dialog->className);
    for (size_t i = 0; i < dialog->itemCount; ++i) {
        ZqDialogItem item = dialog->items[i];
        // One item without a class refuses the whole template. Nothing has been stored yet, so an
        // earlier registration under this name survives.
        if (!item.className) return FALSE;
        item.className = keep(item.className);
        item.text = keep(item.text);
        stored->items.push_back(item);
    }
    // Taken after the loop because push_back may move the items. The record is on the heap, so
    // moving its unique_ptr into the table leaves these pointers good.
    stored->view.items = stored->items.data();
    stored->view.itemCount = stored->items.size();
    Dialogs()[{hInstance, ResourceKey(name)}] = std::move(stored);
    return TRUE;
}

const ZqDialogTemplate* ZqFindDialog(HINSTANCE hInstance, LPCSTR name) {
    const StoredDialog* d = FindDialog(hInstance, name);
    return d ? &d->view : nullptr;
}

BOOL ZqRegisterMenu(HINSTANCE hInstance, LPCSTR name, const ZqMenuItem* items, size_t count) {
    if (!ValidName(name) || (count && !items)) return FALSE;
    Key key{hInstance, ResourceKey(name)};
    std::vector<std::unique_ptr<std::string>> strings;
    // A count of 0 registers an empty menu, for which items may be null.
    std::vector<ZqMenuItem> copy(items, items + count);
    for (ZqMenuItem& item : copy) {
        if (!item.text) continue;
        // Each string has its own allocation, so its characters stay put while the vector grows
        // and when it is moved into the table.
        strings.push_back(std::make_unique<std::string>(item.text));
        item.text = strings.back()->c_str();
    }
    // Items are replaced before their strings: the old texts are freed by the next line, when no
    // stored item points at them any more. Both tables must use the same key.
    Menus()[key] = std::move(copy);
    MenuStrings()[key] = std::move(strings);
    return TRUE;
}

BOOL ZqRegisterAccelerators(HINSTANCE hInstance, LPCSTR name, const ACCEL* entries, size_t count) {
    if (!ValidName(name) || (count && !entries)) return FALSE;
    // ACCEL holds no pointers, so copying the entries is enough. Registering a name again replaces
    // its whole table.
    Accels()[{hInstance, ResourceKey(name)}] = std::vector<ACCEL>(entries, entries + count);
    return TRUE;
}
