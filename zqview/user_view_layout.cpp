// C_USER: construction, the record layout computed from the host's definitions, and the
// element positions (which element holds a byte, stepping from element to element).
#include "user_view.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAligned(SHORT type) {
    switch (type) {
    case C_USER::typeInt16:
    case C_USER::typeUInt16:
    case C_USER::typeInt32:
    case C_USER::typeUInt32:
    case C_USER::typeFloat:
    case C_USER::typeDouble:
    case C_USER::typeBits:
        return true;
    default:
        return false;
    }
}

// The distance between consecutive elements; a bit field's share flag is not part of it.
DWORD Step(const USERDEFINITION& d) {
    return d.fieldType == C_USER::typeBits ? (d.elementSize & 0x7FFF) : d.elementSize;
}

bool SharesWord(const USERDEFINITION& d) {
    return d.fieldType == C_USER::typeBits && (d.elementSize & 0x8000) != 0;
}

// A field occupies bytes of the record: a known type with elements of at least one byte. The
// cursor never rests on any other, since no byte of the record leads back to it.
bool Shown(const USERDEFINITION& d) {
    return d.elementCount != 0 && C_USER::TypeLength(d) != 0;
}

} // namespace

C_USER::C_USER(HWND hWindow, HFONT hFont, DISPLAY_SETTINGS* displaySettings,
               HGLOBAL definitionBlock, SHORT align, const char* path)
    : C_FIXED(hWindow, hFont, path, displaySettings), hDefinitions(definitionBlock), fieldCount(0),
      firstField(0), firstElement(0), definitions(nullptr) {
    auto* list = static_cast<USERDEFINITION*>(GlobalLock(hDefinitions));
    if (!list) return;
    WORD count = 0;
    const WORD length =
        LayOut(list, GlobalSize(hDefinitions) / sizeof(USERDEFINITION), align, count);
    if (length == 0) {
        GlobalUnlock(hDefinitions);
        GlobalFree(hDefinitions);
        hDefinitions = 0;
        return;
    }
    definitions = list;
    fieldCount = count;

    DISPLAY_SETTINGS& s = *settings;
    s.recordLength = length;
    firstField = 0;
    const DWORD column =
        SetCurrentField(s.cursorByte % length, firstField, firstElement, s.fieldName);
    s.leftColumn = LONG(column);
    s.currentColumn = WORD(column);
    s.cursorByte = s.cursorByte - s.cursorByte % length + column;
    s.currentField = firstField;
    s.currentElement = firstElement;
}

C_USER::~C_USER() {
    if (definitions) {
        GlobalUnlock(hDefinitions);
        GlobalFree(hDefinitions);
    }
}

WORD C_USER::LayOut(USERDEFINITION* list, DWORD available, SHORT align, WORD& count) {
    count = 0;
    DWORD offset = 0; // running offset; a bit-field word group is added when it closes
    USERDEFINITION* previous = nullptr;
    bool previousBits = false;
    DWORD nextBit = 0;    // next free bit of the open bit-field word
    DWORD groupWords = 0; // words of the open group: its largest element count
    const DWORD limit = std::min<DWORD>(available, 0xFFFF);
    for (DWORD i = 0; i < limit; ++i) {
        USERDEFINITION& d = list[i];
        if (d.fieldType == typeEnd) break;
        // Work on copies: a definition that would carry the record past 16 bits ends the
        // layout before it, leaving it and its predecessor untouched.
        USERDEFINITION laid = d;
        // A definition without elements, or a text, hex or binary one with elements of no
        // bytes, describes no byte of the record: like an unknown type it takes none, is not
        // aligned, closes an open bit-field word and is never shown.
        const bool empty = laid.elementCount == 0 || TypeLength(laid) == 0;
        const bool bits = d.fieldType == typeBits && !empty;
        if (d.fieldType == typeBits && empty) laid.bitMask = 0;

        unsigned long long at = offset;
        if (align && !empty && IsAligned(laid.fieldType) && (at & 1)) at += 1;
        if (previousBits && !bits) at += 2ull * groupWords;
        laid.fieldOffset = 0; // set below, once it is known to fit
        laid.elementSize = TypeLength(laid);

        unsigned long long end;
        bool share = false;
        DWORD bit = previousBits ? nextBit : 0;
        DWORD words = previousBits ? groupWords : 0;
        if (!bits) {
            end = at + 1ull * laid.elementCount * laid.elementSize;
        } else {
            // A word holds 16 bits: a wider field is cut to 16, and a field that does not fit
            // in what is left of the open word starts the next word.
            const DWORD width = std::min<DWORD>(laid.bitMask, 16);
            if (previousBits && bit + width > 16) {
                at += 2ull * words;
                bit = 0;
                words = 0;
            } else {
                share = previousBits;
            }
            laid.bitMask = width == 0 ? 0 : WORD(((0xFFFFu >> (16 - width)) << bit) & 0xFFFF);
            bit += width;
            words = std::max<DWORD>(words, laid.elementCount);
            end = at + 2ull * words;
        }
        if (end > maxRecord) break;

        laid.fieldOffset = WORD(at);
        d = laid;
        if (share) previous->elementSize |= 0x8000;
        if (bits) {
            offset = DWORD(at);
            nextBit = bit;
            groupWords = words;
        } else {
            offset = DWORD(end);
        }
        previous = &d;
        previousBits = bits;
        ++count;
    }
    if (previousBits) offset += 2 * groupWords;
    return WORD(offset);
}

void C_USER::Validate(WORD& field, WORD& element) const {
    if (field >= fieldCount) field = 0, element = 0;
    if (fieldCount && element >= definitions[field].elementCount) element = 0;
}

DWORD C_USER::SetCurrentField(DWORD offset, WORD& field, WORD& element, char* name) {
    if (!definitions || fieldCount == 0) {
        field = element = 0;
        if (name) name[0] = 0;
        return 0;
    }
    const WORD old = field;
    // If none holds the byte (the tail of a bit-field group), the last field with elements.
    WORD found = fieldCount - 1;
    while (found > 0 && definitions[found].elementCount == 0)
        --found;
    // The fields that share a bit-field word leave its bytes to the last of them that holds
    // the byte, except the one the cursor stands on, so that the cursor stays on the field it
    // moved to. A group's later words may lie beyond the last field's elements: they stay with
    // the earlier field that has elements there.
    constexpr WORD none = 0xFFFF;
    WORD shared = none;
    for (WORD f = 0; f < fieldCount; ++f) {
        const USERDEFINITION& d = definitions[f];
        const DWORD size = Step(d);
        if (size == 0 || d.elementCount == 0) continue;
        const bool holds = DWORD(d.fieldOffset) + DWORD(d.elementCount) * size > offset;
        if (SharesWord(d) && f != old) {
            if (holds) shared = f;
            continue;
        }
        if (holds) {
            found = f;
            break;
        }
        if (shared != none && !SharesWord(d)) {
            found = shared; // the group ends here without a later field that holds the byte
            break;
        }
    }
    const USERDEFINITION& d = definitions[found];
    const DWORD step = Step(d);
    DWORD e = 0;
    if (d.fieldOffset <= offset && step) e = (offset - d.fieldOffset) / step;
    // A byte past every field (the tail of a bit-field group) falls to the last element.
    if (e >= d.elementCount) e = d.elementCount - 1;
    field = found;
    element = WORD(e);
    if (name) {
        const size_t length =
            std::min(strnlen(d.label, sizeof d.label), sizeof(DISPLAY_SETTINGS::fieldName) - 1);
        std::memcpy(name, d.label, length);
        name[length] = 0;
    }
    return d.fieldOffset + step * e;
}

DWORD C_USER::GetCurrentColumn(WORD field, WORD element) {
    if (!definitions || field >= fieldCount) return 0;
    const USERDEFINITION& d = definitions[field];
    return d.fieldOffset + Step(d) * element;
}

DWORD C_USER::NextField(WORD& field, WORD& element) {
    if (!definitions || fieldCount == 0) return 0;
    Validate(field, element);
    if (++element >= definitions[field].elementCount) {
        element = 0;
        if (++field >= fieldCount) field = 0;
    }
    return GetCurrentColumn(field, element);
}

DWORD C_USER::PrevField(WORD& field, WORD& element) {
    if (!definitions || fieldCount == 0) return 0;
    Validate(field, element);
    if (element > 0) {
        --element;
    } else {
        field = field > 0 ? field - 1 : fieldCount - 1;
        element = definitions[field].elementCount - 1;
    }
    return GetCurrentColumn(field, element);
}

DWORD C_USER::NextShown(WORD& field, WORD& element) {
    DWORD column = NextField(field, element);
    for (WORD guard = 0; guard < fieldCount && !Shown(definitions[field]); ++guard) {
        if (field == 0 && element == 0) break;
        element = definitions[field].elementCount - 1;
        column = NextField(field, element);
    }
    return column;
}

DWORD C_USER::PrevShown(WORD& field, WORD& element) {
    DWORD column = PrevField(field, element);
    for (WORD guard = 0; guard < fieldCount && !Shown(definitions[field]); ++guard) {
        element = 0;
        column = PrevField(field, element);
    }
    return column;
}
