#pragma once
// The MDI frame: menu bar, speed bar and status bar, the document windows, the File, View,
// Window and Help commands, the recent-files list and the frame's placement in the profile.
#include "compare/compare_session.h"
#include "document.h"
#include "layouts.h"
#include "pipe_copy.h"
#include "settings.h"
#include "zqbase.h"

#include <memory>
#include <string>
#include <vector>

// Class numbers in the desk's registry.
enum : WORD {
    kFrameClass = 0,
    kDocumentClass = 1,
    kClientClass = 2,
    kInspectorClass = 3,
    kClassCount = 4
};

class InspectorPanel;

class KeysDialog;

class ViewerFrame : public C_MDI {
  public:
    ViewerFrame(C_OBJ* desk, const FramePlacement& placement, LayoutSet layouts, bool batchRun);
    ~ViewerFrame() override;

    // Makes the bars; called once the frame's window exists.
    void MakeBars();

    // Opens a document window on a file (or brings its window forward); null when the file
    // cannot be opened (the error is reported: a message box live, stderr in batch mode).
    // `forced` overrides the file's remembered or guessed state.
    DocClient* OpenDocument(const std::string& file, const FileMemory* forced = nullptr);
    // A pipe, FIFO or the standard input (OpenDocument's way for them), through a copy that
    // goes with its window. Unless `modeGiven`, the mode is found from the first bytes that
    // came, whatever `forced` says.
    DocClient* OpenPipe(const std::string& file, const FileMemory* forced, bool modeGiven = true);
    DocClient* ActiveDocument() const;
    // Whether the pipe copied into `path` has ended (its writer closed it).
    bool PipeEnded(const std::string& path) const;
    std::vector<DocClient*> Documents() const;

    const LayoutSet& Layouts() const { return layouts; }
    const ::Settings& Profile() const { return profile; }
    // Help > Keys, while it is open (null otherwise).
    KeysDialog* KeysWindow() const { return keysWindow; }
    // A document's state has changed: status line, menu checks, title.
    void DocumentChanged(DocClient* document);
    // The document is going: its memory into the profile.
    void DocumentClosing(DocClient* document);
    // Shows an error: a message box, and in batch mode a line on stderr.
    void ReportError(const std::string& text);
    bool Batch() const { return batch; }
    // Where batch mode's messages go (stderr unless a caller says otherwise).
    void SetErrorOutput(int fd) { errorFd = fd; }
    HMENU Menu() const { return menu; }
    C_STATUS* StatusBar() const { return status; }
    C_SPDBAR* SpeedBar() const { return speedBar; }
    // The data inspector panel (null before the bars are made); shown or hidden by
    // View > Inspector.
    InspectorPanel* Inspector() const { return inspector; }
    void ShowInspector(bool show);
    std::string StatusLine() const;
    // The comparison of two documents (Window > Compare...), or null.
    COMPARE_SESSION* Compare() const { return compare.get(); }

    LRESULT Command(UINT id, UINT control, UINT notification, LONG lParam) override;
    LRESULT InitMenuPopup(UINT menu, SHORT index, SHORT systemMenu) override;
    LRESULT MenuSelect(UINT menu, UINT item, UINT flags) override;
    LRESULT Close() override;
    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT MessageFunction(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A document that goes takes its commands with it.
    void DeleteMe(C_OBJ* child) override;

  private:
    void UpdateMenus();
    void UpdateRecentMenu();
    void OpenWithDialog();
    void OpenDropped(HDROP drop); // every file of it, in order; a folder is refused
    // A menu item's or a held speed-bar button's hint is in the status bar: the document's
    // status line waits until it goes.
    bool HintShowing() const;
    bool menuHint = false;
    void ShowAbout();
    void SetBar(C_STATUS* bar, bool show);
    void StartCompare();
    void EndCompare();
    std::unique_ptr<COMPARE_SESSION> compare;

    ::Settings profile;
    LayoutSet layouts;
    FramePlacement placement;
    bool batch;
    int errorFd = 2;
    HMENU menu = 0;
    C_STATUS* status = nullptr;
    C_SPDBAR* speedBar = nullptr;
    InspectorPanel* inspector = nullptr;
    std::vector<std::string> recent;
    std::vector<std::unique_ptr<PipeCopy>> pipes;
    KeysDialog* keysWindow = nullptr; // Help > Keys while it is open
    std::string drawnState;           // menu states the speed-bar buttons were last drawn with
};
