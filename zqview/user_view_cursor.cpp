// C_USER: the cursor on one element, its drawing, and the sideways scrolling by whole elements.
#include "user_view.h"

#include <algorithm>

namespace {

const COLORREF kCursorColour = RGB(127, 0, 0);

bool Before(WORD field, WORD element, WORD otherField, WORD otherElement) {
    return field < otherField || (field == otherField && element < otherElement);
}

WORD LineWidth(const DISPLAY_SETTINGS& s) {
    return s.lineWidth > 0 ? WORD(s.lineWidth) : 0;
}

} // namespace

DWORD C_USER::WidthBetween(WORD field, WORD element, WORD toField, WORD toElement, WORD maxWidth) {
    if (!Before(field, element, toField, toElement)) return 0;
    unsigned long long sum = 0;
    while (field < toField) {
        const USERDEFINITION& d = definitions[field];
        const WORD count = d.elementCount; // a copy: the packed field may be misaligned
        sum += 1ull * (count - std::min(element, count)) * OutputLen(d, maxWidth);
        ++field;
        element = 0;
    }
    if (toField < fieldCount && toElement > element)
        sum += 1ull * (toElement - element) * OutputLen(definitions[toField], maxWidth);
    return DWORD(std::min<unsigned long long>(sum, 0xFFFFFFFFull));
}

void C_USER::ShowCursor(HDC hDC, HWND /*hWindow*/) {
    const DISPLAY_SETTINGS& s = *settings;
    if (!definitions || DataLength() == 0 || s.recordLength == 0) return;
    WORD field = s.currentField, element = s.currentElement;
    Validate(field, element);
    const WORD width = LineWidth(s);
    const DWORD x = WidthBetween(firstField, firstElement, field, element, width);
    const DWORD cells = OutputLen(definitions[field], width);
    const DWORD row = (s.cursorByte - s.topByte) / s.recordLength;
    HBRUSH brush = CreateSolidBrush(kCursorColour);
    HGDIOBJ old = SelectObject(hDC, brush);
    InvertCells(hDC, long(std::min<DWORD>(x, 1u << 20)), 0, long(cells), long(s.visibleLines) + 1);
    InvertCells(hDC, 0, long(std::min<DWORD>(row, 1u << 20)), width, 1);
    SelectObject(hDC, old);
    DeleteObject(brush);
}

void C_USER::SetPosition(HWND hWindow) {
    C_FIXED::SetPosition(hWindow);
    if (!definitions) return;
    DISPLAY_SETTINGS& s = *settings;
    const DWORD record = std::max<DWORD>(s.recordLength, 1);
    WORD field = s.currentField, element = s.currentElement;
    const DWORD column = SetCurrentField(s.cursorByte % record, field, element, s.fieldName);
    s.currentField = field;
    s.currentElement = element;
    s.currentColumn = WORD(column);
    s.cursorByte = s.cursorByte - s.cursorByte % record + column;

    Validate(firstField, firstElement);
    if (!Before(field, element, firstField, firstElement)) {
        // Drop elements at the left until the cursor's element fits the window. Elements of
        // one field have one width, so a run of them is dropped at once.
        const WORD width = LineWidth(s);
        unsigned long long sum = WidthBetween(firstField, firstElement, field, element, width) +
                                 OutputLen(definitions[field], width);
        while (sum > width && Before(firstField, firstElement, field, element)) {
            const USERDEFINITION& d = definitions[firstField];
            const DWORD each = OutputLen(d, width);
            const DWORD last = firstField == field ? element : d.elementCount;
            DWORD drop = last - firstElement;
            if (each)
                drop = DWORD(std::min<unsigned long long>(drop, (sum - width + each - 1) / each));
            sum -= std::min<unsigned long long>(sum, 1ull * drop * each);
            if (firstElement + drop >= d.elementCount) {
                firstElement = 0;
                ++firstField; // stays at or before the cursor's field
            } else {
                firstElement = WORD(firstElement + drop);
            }
        }
        s.leftColumn = LONG(GetCurrentColumn(firstField, firstElement));
    }
    if (Before(field, element, firstField, firstElement)) {
        firstField = field;
        firstElement = element;
        s.leftColumn = LONG(column);
    }
}

void C_USER::Right(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError || !definitions || s.recordLength == 0) return;
    const DWORD record = s.recordLength;
    WORD field = s.currentField, element = s.currentElement;
    Validate(field, element);
    const WORD oldField = field, oldElement = element;
    const DWORD column = NextShown(field, element);
    // The cursor goes to the start of the element stepped to; past the last element that is
    // the first element of the next record. Placing it by the element's offset, rather than
    // by the size of the element left, keeps it off pad bytes and repeated bit-field words.
    const bool nextRecord = !Before(oldField, oldElement, field, element);
    const unsigned long long target =
        1ull * (s.cursorByte - s.cursorByte % record) + (nextRecord ? record : 0) + column;
    if (target + s.headerLength >= s.fileSize) return; // no byte of that element in the file
    s.cursorByte = DWORD(target);
    s.currentField = field;
    s.currentElement = element;
    s.currentColumn = WORD(column);
    const SHORT lines = s.visibleLines;
    if (s.cursorByte >= 1ull * s.topByte + 1ull * std::max<SHORT>(lines, 0) * record)
        s.topByte += record;
    Repaint(hWindow, FALSE);
}

void C_USER::Left(HWND hWindow) {
    DISPLAY_SETTINGS& s = *settings;
    if (fileError || !definitions || s.recordLength == 0) return;
    if (s.cursorByte == 0 && s.currentField == 0) return;
    const DWORD record = s.recordLength;
    WORD field = s.currentField, element = s.currentElement;
    Validate(field, element);
    const WORD oldField = field, oldElement = element;
    const DWORD column = PrevShown(field, element);
    DWORD start = s.cursorByte - s.cursorByte % record;
    if (!Before(field, element, oldField, oldElement)) {
        if (start < record) return; // the first element of the file
        start -= record;
    }
    s.cursorByte = start + column;
    s.currentField = field;
    s.currentElement = element;
    s.currentColumn = WORD(column);
    if (s.cursorByte < s.topByte) s.topByte = s.topByte >= record ? s.topByte - record : 0;
    Repaint(hWindow, FALSE);
}

void C_USER::TabRight(HWND hWindow, SHORT /*count*/) {
    Right(hWindow);
}

void C_USER::TabLeft(HWND hWindow, SHORT /*count*/) {
    Left(hWindow);
}
