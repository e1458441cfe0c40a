#pragma once
// Dialog boxes as framework objects: C_MODAL runs a template of the application as a modal
// dialog, C_MODLESS creates one and returns at once, and OPENFILE wraps the open-file common
// dialog, whose messages reach the object through the hook procedure.
#include "msg.h"

// The open-file record of the 16-bit API under the name the framework gives it.
typedef tagOPENFILENAME tagOFN;

class C_MODAL : public C_MSG {
  public:
    C_MODAL(C_OBJ* parent, WORD templateId);
    ~C_MODAL() override;

    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // DialogBoxParam's result (-1 when the dialog cannot be made). NOTE: a dialog that ran is
    // deleted by its parent while it closes, so the object is gone when Go returns.
    LONG Go() override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

    virtual LRESULT InitDialog(WORD focusControl, LONG lParam);
};

class C_MODLESS : public C_MSG {
  public:
    C_MODLESS(C_OBJ* parent, WORD templateId);
    ~C_MODLESS() override;

    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Creates the dialog and shows it with showCmd; answers the dialog's window handle.
    LONG Go() override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Close() override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT EndSessionOK() override;
    LRESULT OpenIconOK() override;

    virtual LRESULT InitDialog(WORD focusControl, LONG lParam);
};

// Sizes of the open-file settings record's texts, terminators included.
#define OPENFILE_FILE_SIZE 128
#define OPENFILE_DIR_SIZE 128
#define OPENFILE_CAPTION_SIZE 64
#define OPENFILE_FILTER_SIZE 256

class OPENFILE : public C_MODAL {
  public:
    // The caller's settings, shared with it by byte layout.
#pragma pack(push, 1)
    struct OPENFILE_STRUCT {
        BYTE status; // bit 0: a file was chosen; the other bits are the caller's
        char file[OPENFILE_FILE_SIZE];
        char initialDir[OPENFILE_DIR_SIZE];
        char caption[OPENFILE_CAPTION_SIZE];
        // Pairs of description and pattern, each zero-terminated, ended by an empty string.
        char filter[OPENFILE_FILTER_SIZE];
    };
#pragma pack(pop)

    // Fills `ofn` from `openStruct` for GetOpenFileName. Both records are the caller's and
    // must outlive Go. `flags` decides whether the hook (OFN_ENABLEHOOK) and the custom
    // template `templateId` (OFN_ENABLETEMPLATE) are used.
    OPENFILE(C_OBJ* parent, WORD templateId, OPENFILE_STRUCT& openStruct, tagOFN& ofn, DWORD flags);
    // The same for an application whose record is `recordSize` bytes long: its filter list
    // runs to the end of that record (at least the record above).
    OPENFILE(C_OBJ* parent, WORD templateId, OPENFILE_STRUCT& openStruct, tagOFN& ofn, DWORD flags,
             size_t recordSize);
    ~OPENFILE() override;

    // 1 when the user chose a file (its path is then in openStruct.file), else 0.
    LONG Go() override;
    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;

    tagOFN* ofn;
    OPENFILE_STRUCT* openStruct;
};

typedef OPENFILE::OPENFILE_STRUCT OPENFILE_STRUCT;
static_assert(sizeof(OPENFILE_STRUCT) == 1 + OPENFILE_FILE_SIZE + OPENFILE_DIR_SIZE +
                                             OPENFILE_CAPTION_SIZE + OPENFILE_FILTER_SIZE,
              "the settings record is shared by byte layout");
