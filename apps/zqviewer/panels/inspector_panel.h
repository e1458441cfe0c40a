#pragma once
// The data inspector panel: a window docked at the right of the frame's document area that
// shows the bytes at the active document's cursor as the inspector's rows. It takes its strip
// in the frame's layout pass, as the bars do; its left edge is dragged to change its width.
// A row is selected with the mouse or Up and Down; Ctrl+C copies its value (Ctrl+Shift+C all
// rows); the byte-order row (or the E key) switches the order. F6 goes between the document
// and the panel; Escape and Tab also give the keys back.
#include "inspect.h"
#include "zqbase.h"

#include <string>
#include <vector>

class DocClient;

class InspectorPanel : public C_WIN {
  public:
    static constexpr int kDefaultWidth = 460; // the longest value (a FILETIME) fits
    static constexpr int kMinWidth = 160;

    InspectorPanel(C_OBJ* frame, WORD classNumber, int width, bool bigEndian);
    ~InspectorPanel() override;

    LONG Go() override;
    void Show(bool show);
    bool Shown() const { return shown; }
    int Width() const { return width; }
    void SetWidth(int newWidth);
    bool BigEndian() const { return bigEndian; }
    void SetBigEndian(bool big);

    // Shows the bytes at the document's cursor (null: no document); repaints only what changed.
    void Follow(DocClient* document);
    const std::vector<InspectRow>& Rows() const { return rows; }
    // What the panel says instead of rows ("" while it shows rows).
    const std::string& Note() const { return note; }
    int Selected() const { return selected; }
    void Select(int row);
    // Copies the selected row's value as shown; false with nothing to copy.
    bool CopySelected();
    // The row under a point of the client area, -1 for none.
    int RowAt(int y) const;

    void PositionWindow(tagRECT* area) override;
    LRESULT Create(tagCREATESTRUCT* create) override;
    LRESULT Paint(tagPAINTSTRUCT* ps) override;
    LRESULT EraseBackground(UINT hdc) override;
    LRESULT LButtonDown(UINT keys, UINT x, UINT y) override;
    LRESULT LButtonUp(UINT keys, UINT x, UINT y) override;
    LRESULT MouseMove(UINT keys, UINT x, UINT y) override;
    LRESULT CharDown(UINT key, UINT repeat, UINT scan, SHORT extended, SHORT bit27, SHORT bit28,
                     SHORT context) override;
    LRESULT Destroy() override;

  private:
    void Relayout();
    void Refresh(); // reads the bytes again at the same place
    int RowHeight() const { return cellHeight + 2; }
    int RowTop(int row) const { return RowHeight() * (row + 1); } // below the title

    bool shown = false;
    int width;
    bool bigEndian;
    std::vector<InspectRow> rows;
    std::string note = "No document";
    std::string path;
    unsigned long long offset = 0;
    bool havePlace = false; // a document's byte to show
    std::string placeNote;  // what is said without one
    int selected = 0;
    HFONT font = 0, oemFont = 0;
    int cellWidth = 8, cellHeight = 16;
    bool dragging = false;
    int grabX = 0; // where in the edge the drag took it
};
