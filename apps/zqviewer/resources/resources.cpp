// Menu bar and accelerators from the command table; dialog templates; strings.
#include "resources.h"

#include "analyse/record_guess.h"

#include "../commands.h"
#include "../find_dialogs.h"
#include "compare/compare_dialog.h"
#include "../selection/save_dialog.h"
#include "navigate/filter_dialog.h"
#include "navigate/highlights_dialog.h"
#include "../keys_window.h"
#include "../version.h"

#include <string>
#include <vector>

void RegisterButtonBitmaps(HINSTANCE hInstance); // bitmaps.cpp

namespace {

// DS_SETFONT makes the font name and size in the templates count. Both bars share this style.
const DWORD kChildBar = WS_CHILD | DS_SETFONT;

const ZqDialogItem kStatusItems[] = {
    {"STATIC", "", IDC_STATUS_TEXT, SS_LEFT | WS_VISIBLE, 3, 2, 400, 8},
};
// The item count at the end is written by hand and has to follow kStatusItems.
const ZqDialogTemplate kStatusBar = {
    kChildBar, 0, 0, 400, 12, "", "MS Sans Serif", 8, kStatusItems, 1,
};

// Buttons: 14 x 14 dialog units, a gap after File and after the modes.
std::vector<ZqDialogItem> SpeedItems() {
    std::vector<ZqDialogItem> items;
    // Each button takes 14 units and a gap of 1, and a change of popup adds 6: two buttons of one
    // popup stand at 2 and 17, and the first of the next popup at 32 + 6 = 38.
    int x = 2;
    UINT last = 0;
    for (size_t i = 0; i < kCommandCount; ++i) {
        const CommandEntry& c = kCommands[i];
        // The hint decides what is a button. RegisterButtonBitmaps and Strings test the same
        // field, so a command given a hint gets its button, its three faces and its text together.
        if (!c.hint) continue;
        // Compares with the previous button's popup, not the previous table entry's, so entries
        // without a button in between do not matter.
        if (last && c.popup != kCommands[last].popup) x += 6;
        // The button carries the command's own id and no text, since an owner-drawn button gets
        // its face from a bitmap.
        items.push_back({"BUTTON", "", WORD(c.id), BS_OWNERDRAW | WS_VISIBLE, x, 2, 14, 13});
        x += 15;
        last = UINT(i);
    }
    return items;
}

const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
const DWORD kLabel = SS_LEFT | WS_VISIBLE;
// The order is also the Tab order, and a label's & letter leads to the control that follows it, so
// each label stands just before its field. WS_GROUP on Hexadecimal starts the radio group, and the
// one on the next check box ends it: Decimal must stay between them without that style. The &
// letters are all different; a new one should be too.
const ZqDialogItem kOptionItems[] = {
    {"STATIC", "&Record length:", 0xFFFF, kLabel, 6, 8, 60, 8},
    {"EDIT", "", IDC_OPT_RECORD, kEdit, 70, 6, 40, 12},
    {"STATIC", "", IDC_OPT_RECORD_NOTE, kLabel, 114, 8, 96, 8},
    {"STATIC", "&Header length:", 0xFFFF, kLabel, 6, 24, 60, 8},
    {"EDIT", "", IDC_OPT_HEADER, kEdit, 70, 22, 60, 12},
    {"STATIC", "Offsets:", 0xFFFF, kLabel, 6, 40, 60, 8},
    {"BUTTON", "He&xadecimal", IDC_OPT_HEX, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
     70, 39, 60, 10},
    {"BUTTON", "&Decimal", IDC_OPT_DECIMAL, BS_AUTORADIOBUTTON | WS_VISIBLE, 134, 39, 50, 10},
    {"BUTTON", "&Mask non-printable bytes", IDC_OPT_MASK,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 6, 54, 120, 10},
    {"STATIC", "&Font size:", 0xFFFF, kLabel, 6, 70, 60, 8},
    {"EDIT", "", IDC_OPT_FONT, kEdit, 70, 68, 30, 12},
    {"STATIC", "(8 to 48 pixels)", 0xFFFF, kLabel, 104, 70, 80, 8},
    {"STATIC", "&Layout:", 0xFFFF, kLabel, 6, 86, 60, 8},
    {"COMBOBOX", "", IDC_OPT_LAYOUT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 70,
     84, 110, 60},
    {"STATIC", "&Characters:", 0xFFFF, kLabel, 6, 102, 60, 8},
    {"COMBOBOX", "", IDC_OPT_CHARSET, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 70,
     100, 110, 70},
    {"STATIC", "&Tab width:", 0xFFFF, kLabel, 6, 118, 60, 8},
    {"EDIT", "", IDC_OPT_TAB, kEdit, 70, 116, 30, 12},
    {"BUTTON", "Show line &ends", IDC_OPT_LINE_ENDS,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 110, 117, 90, 10},
    {"STATIC", "Character col&umn:", 0xFFFF, kLabel, 6, 134, 62, 8},
    {"COMBOBOX", "", IDC_OPT_CHAR_COLUMN, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
     70, 132, 110, 50},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 60, 152, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 116, 152, 50, 14},
};
// The size is in dialog units and has to enclose the lowest row of kOptionItems: the buttons end
// at 152 + 14 = 166 of 174.
const ZqDialogTemplate kOptions = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    40,
    30,
    220,
    174,
    "Options",
    "MS Sans Serif",
    8,
    kOptionItems,
    sizeof kOptionItems / sizeof kOptionItems[0],
};

// Makes the flat form of a menu: each popup's entry is followed by its items, and MF_END marks the
// last one of a level. File with two commands, then an empty last popup, gives File, A, B +
// MF_END, the popup + MF_END, a separator + MF_END.
std::vector<ZqMenuItem> MenuItems() {
    std::vector<ZqMenuItem> items;
    for (int p = 0; p < kPopupCount; ++p) {
        // This MF_END closes the menu bar itself and so belongs to the last popup only.
        UINT flags = MF_POPUP | (p == kPopupCount - 1 ? MF_END : 0);
        items.push_back({flags, 0, kPopupNames[p]});
        size_t first = items.size();
        for (size_t i = 0; i < kCommandCount; ++i) {
            const CommandEntry& c = kCommands[i];
            // The whole table is searched for each popup, so a popup's commands need not be
            // adjacent; they appear in table order.
            if (c.popup != p) continue;
            // An id of 0 in the command table stands for a separator.
            if (c.id == 0)
                items.push_back({MF_SEPARATOR, 0, nullptr});
            else
                items.push_back({MF_STRING, c.id, c.text});
        }
        // An empty popup gets one separator. Without it, back() would be the popup's own entry,
        // and MF_END would close the bar there instead of the popup.
        if (items.size() == first) items.push_back({MF_SEPARATOR, 0, nullptr});
        items.back().flags |= MF_END;
    }
    return items;
}

std::vector<ACCEL> Accelerators() {
    std::vector<ACCEL> table;
    // Flags of 0 mean that the command has no key, so every real accelerator in the table needs at
    // least one flag.
    for (size_t i = 0; i < kCommandCount; ++i)
        if (kCommands[i].accelFlags)
            table.push_back(
                {kCommands[i].accelFlags, kCommands[i].accelKey, WORD(kCommands[i].id)});
    // Further keys come from a list of their own, since a command's entry has room for one only.
    for (size_t i = 0; i < kExtraAcceleratorCount; ++i)
        table.push_back({kExtraAccelerators[i].flags, kExtraAccelerators[i].key,
                         WORD(kExtraAccelerators[i].id)});
    return table;
}

// Filled on the first call and kept for the whole run.
std::vector<ZqStringResource>& Strings() {
    static std::vector<ZqStringResource> strings;
    if (strings.empty()) {
        strings.push_back({IDS_PRODUCT, kProductName});
        strings.push_back({IDS_VERSION, kVersion});
        strings.push_back({IDS_YEARS, kYears});
        // A hint is stored under its command's id, so it can be looked up by that id directly. The
        // IDS_ values must therefore stay clear of the ids of commands with a hint.
        for (size_t i = 0; i < kCommandCount; ++i)
            if (kCommands[i].hint) strings.push_back({kCommands[i].id, kCommands[i].hint});
    }
    return strings;
}

} // namespace

void RegisterViewerResources(HINSTANCE h) {
    std::vector<ZqMenuItem> menu = MenuItems();
    ZqRegisterMenu(h, MAKEINTRESOURCE(IDR_MENU), menu.data(), menu.size());
    std::vector<ACCEL> accel = Accelerators();
    ZqRegisterAccelerators(h, MAKEINTRESOURCE(IDR_ACCEL), accel.data(), accel.size());
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_STATUSBAR), &kStatusBar);
    std::vector<ZqDialogItem> speed = SpeedItems();
    // Built at run time, as the number of buttons depends on the command table. It points into
    // `speed`, which has to live, unchanged, until the template is registered.
    ZqDialogTemplate speedBar = {kChildBar,    0,           0, 400, 17, "", "MS Sans Serif", 8,
                                 speed.data(), speed.size()};
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_SPEEDBAR), &speedBar);
    ZqRegisterDialog(h, MAKEINTRESOURCE(IDD_OPTIONS), &kOptions);
    RegisterFindDialogs(h);
    RegisterCompareDialog(h);
    RegisterHighlightsDialog(h);
    RegisterFilterDialog(h);
    RegisterRecordGuessDialog(h);
    RegisterSaveDialog(h);
    RegisterKeysDialog(h);
    ZqRegisterStrings(h, Strings().data(), Strings().size());
    RegisterButtonBitmaps(h);
}
