// Dialog-item conveniences over control messages: numbers as item text, check states.
#include "user/dlg_internal.h"

#include <cctype>
#include <cstdio>

// Takes blanks, a sign if isSigned, digits and more blanks. Other text, an empty field or a value
// outside 16 bits returns 0 with *translated FALSE, which is what tells failure from a real 0. A
// signed "-5" returns 4294967291, that is -5 as a UINT.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[32];
    if (!GetDlgItem(hDlg, id)) return 0;
    GetDlgItemText(hDlg, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (!isdigit((unsigned char)*p)) return 0;
    long value = 0;
    while (isdigit((unsigned char)*p)) {
        // Testing after each digit keeps value at 65535 or less before the next multiplication, so
        // a long run of digits cannot overflow it.
        value = value * 10 + (*p++ - '0');
        if (value > 65535) return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p) return 0;
    if (negative) value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return (UINT)value;
}

void SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned) {
    char text[16];
    // Signed values are cut to 16 bits first: 65535 shows as -1 and 40000 as -25536.
    if (isSigned)
        snprintf(text, sizeof text, "%d", (int)(int16_t)value);
    else
        snprintf(text, sizeof text, "%u", (unsigned)value);
    SetDlgItemText(hDlg, id, text);
}

void CheckDlgButton(HWND hDlg, int id, UINT check) {
    SendDlgItemMessage(hDlg, id, BM_SETCHECK, (WPARAM)check, 0);
}

UINT IsDlgButtonChecked(HWND hDlg, int id) {
    if (!GetDlgItem(hDlg, id)) return 0;
    return (UINT)SendDlgItemMessage(hDlg, id, BM_GETCHECK, 0, 0);
}

// A checkId outside firstId..lastId clears the whole range.
void CheckRadioButton(HWND hDlg, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(hDlg, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
}
