#pragma once
// The user-defined record view: fixed-length records whose layout the host describes as a list
// of typed fields. Each record becomes one line of converted fields; the cursor moves from
// element to element and the window scrolls sideways by whole elements.
#include "fixed.h"

// One field definition as the host hands it over (a list ended by fieldType -1). Shared with the
// host by byte layout: no gaps, size checked below.
#pragma pack(push, 1)
struct USERDEFINITION {
    SHORT fieldType;   // see C_USER::TypeLength; -1 ends the list
    WORD elementCount; // consecutive elements of this type
    // Bytes per element. For a bit field the constructor sets bit 15 when the field shares its
    // 16-bit word with the bit field defined next.
    WORD elementSize;
    WORD fieldOffset; // of the first element within the record; computed by the constructor
    WORD bitMask;     // bit fields: the host's bit count, replaced by the mask within the word
    char label[15];   // zero-terminated, unless the host filled all 15 bytes
};
#pragma pack(pop)
static_assert(sizeof(USERDEFINITION) == 25, "USERDEFINITION is shared by byte layout");

class C_USER : public C_FIXED {
  public:
    // The view owns hDefinitions from here on, whatever the layout turns out to be.
    C_USER(HWND hWindow, HFONT hFont, DISPLAY_SETTINGS* displaySettings, HGLOBAL definitionBlock,
           SHORT align, const char* path);
    ~C_USER() override;

    void Right(HWND hWindow) override;
    void Left(HWND hWindow) override;
    void TabLeft(HWND hWindow, SHORT count) override;
    void TabRight(HWND hWindow, SHORT count) override;

    void FormatLine(SHORT count, DWORD line, unsigned char* buffer, SHORT length) override;
    void ShowCursor(HDC hDC, HWND hWindow) override;
    void SetPosition(HWND hWindow) override;

    // Field types.
    enum : SHORT {
        typeInt8 = 0,
        typeUInt8,
        typeInt16,
        typeUInt16,
        typeInt32,
        typeUInt32,
        typeChars,
        typeHex,
        typeBinary,
        typeFloat,
        typeDouble,
        typeBits,
        typeEnd = -1
    };

    // Per-element arithmetic; these depend on the definition alone.
    static WORD TypeLength(const USERDEFINITION& definition);
    static WORD OutputLen(const USERDEFINITION& definition, WORD maxWidth);
    // Writes the text of the element that starts at record[offset] into output, which holds at
    // least max(maxWidth, 25) + 1 bytes, and zero-terminates it. The record must hold the
    // element's TypeLength bytes there (types 6-8: at least the bytes that maxWidth shows).
    static WORD Convert(const unsigned char* record, char* output, DWORD offset,
                        const USERDEFINITION& definition, WORD maxWidth);
    static WORD Hex(const unsigned char* source, char* output, WORD count, WORD maxWidth);
    static WORD Binary(const unsigned char* source, char* output, WORD count, WORD maxWidth);

    // Lays out the record over at most `available` definitions (the block's end ends the list
    // when no end marker comes first), writing offsets, sizes and masks into them. Returns the
    // record length (0: nothing to show) and the number of definitions it kept.
    static WORD LayOut(USERDEFINITION* list, DWORD available, SHORT align, WORD& count);

    // Element positions, passed as field index and element number.
    DWORD SetCurrentField(DWORD offset, WORD& field, WORD& element, char* name);
    DWORD GetCurrentColumn(WORD field, WORD element);
    DWORD NextField(WORD& field, WORD& element);
    DWORD PrevField(WORD& field, WORD& element);

    HGLOBAL hDefinitions;
    WORD fieldCount;
    WORD firstField;             // definition whose element is shown at the window's left edge
    WORD firstElement;           // and that element's number
    USERDEFINITION* definitions; // null when the view has no usable definitions

    // The longest record a layout may describe: offsets and the record length are 16-bit.
    static constexpr DWORD maxRecord = 0xFFFF;

  private:
    // Sum of the display widths (each at most maxWidth) of the elements from (field, element)
    // up to, not including, (toField, toElement); whole fields are counted at once.
    DWORD WidthBetween(WORD field, WORD element, WORD toField, WORD toElement, WORD maxWidth);
    // NextField and PrevField that pass over fields occupying no bytes (an unknown type): the
    // cursor never rests on them, since no byte of the record leads back to them.
    DWORD NextShown(WORD& field, WORD& element);
    DWORD PrevShown(WORD& field, WORD& element);
    // Brings a field index and element number from the settings into range.
    void Validate(WORD& field, WORD& element) const;
};
