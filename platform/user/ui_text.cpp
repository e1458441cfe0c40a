// The user interface's text in UTF-8 or the code page.
#include "user/ui_text.h"

#include "user/user.h"

namespace {

// Asked anew by each width and draw call, so both follow the font selected in the DC at that
// moment; if GetTextMetrics fails, the text is taken as code page bytes.
bool Utf8(HDC hdc) {
    if (!ZqUtf8Text()) return false;
    TEXTMETRIC tm{};
    return GetTextMetrics(hdc, &tm) && tm.tmCharSet != OEM_CHARSET;
}

} // namespace

int UiTextWidth(HDC hdc, const std::string& text) {
    if (Utf8(hdc)) return ZqTextWidthUtf8(hdc, text.data(), (int)text.size());
    SIZE size{};
    GetTextExtentPoint(hdc, text.data(), (int)text.size(), &size);
    return size.cx;
}

void UiTextOut(HDC hdc, int x, int y, const std::string& text) {
    if (Utf8(hdc))
        ZqTextOutUtf8(hdc, x, y, text.data(), (int)text.size());
    else
        TextOut(hdc, x, y, text.data(), (int)text.size());
}
