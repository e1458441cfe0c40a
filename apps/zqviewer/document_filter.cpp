// A document's filter in Text mode: set and taken away from the View menu, the Filter dialog
// and the & key; kept across the text view's remakes (mode switches, character sets) as the
// view's line map, woken when the view looks at its file, and reported in the status line.
#include "document.h"

#include "commands.h"
#include "frame.h"
#include "navigate/filter_dialog.h"
#include "navigator.h"

#include <cstdio>

bool DocClient::SetFilter(const FILTER_SETUP& setup) {
    auto* text = mode == Mode::Text ? dynamic_cast<C_TEXT*>(view) : nullptr;
    if (!text) {
        frame->ReportError("The filter shows lines: it works in Text mode");
        return false;
    }
    if (!filter) {
        filter = std::make_unique<C_FILTERTASK>(this, hWnd);
        filter->onStep = [this] { Changed(); };
    }
    // The patterns are looked for as the file's character set writes them.
    FILTER_SETUP inSet = setup;
    for (FILTER_PATTERN& p : inSet.patterns)
        p.charset = textOptions.charset;
    std::string error;
    if (!filter->Start(text, inSet, &error)) {
        frame->ReportError("Filter: " + error);
        return false;
    }
    filterSetup = setup;
    filterOn = true;
    ClearSelection();
    text->SetLineMap(filter.get());
    settings.topLine = 0;
    settings.currentLine = 0;
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
    return true;
}

void DocClient::FilterOff() {
    if (!filterOn) return;
    filterOn = false;
    if (filter) filter->SetView(nullptr);
    ClearSelection();
    auto* text = dynamic_cast<C_TEXT*>(view);
    if (text && mode == Mode::Text) {
        text->SetLineMap(nullptr);
        const unsigned long long cursor =
            (unsigned long long)settings.cursorByte + settings.headerLength;
        if (text->nextLineStart <= cursor) {
            // Its line is not indexed yet: the indexer finds it, as on opening.
            text->locatingCursor = 1;
        } else {
            text->SetByte(hWnd, settings.cursorByte);
        }
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    Changed();
}

void DocClient::AttachFilter() {
    if (!filter) return;
    auto* text = mode == Mode::Text ? dynamic_cast<C_TEXT*>(view) : nullptr;
    if (!filterOn || !text) {
        filter->SetView(nullptr);
        return;
    }
    // Another character set writes the patterns otherwise, and another header leaves other
    // lines to show: the list is made again.
    const std::vector<FILTER_PATTERN>& set = filter->Setup().patterns;
    if ((!set.empty() && set[0].charset != textOptions.charset) ||
        filter->Header() != settings.headerLength) {
        filter->SetView(nullptr);
        filterOn = false;
        SetFilter(filterSetup);
        return;
    }
    text->SetLineMap(filter.get());
    settings.topLine = 0;
    settings.currentLine = 0;
    filter->SetView(text);
    filter->PlaceCursorAt(settings.cursorByte);
}

void DocClient::WakeFilter() {
    if (filterOn && filter) filter->Wake();
}

void DocClient::GoToFileLine(DWORD line) {
    if (navigator) navigator->Jump(JUMP_TARGET{JUMP_TARGET::Line, line});
}

std::string DocClient::FilterStatus() const {
    if (!filterOn || !filter || mode != Mode::Text) return "";
    C_FILTERTASK* f = filter.get();
    std::string s = "Filter " + filterSetup.Describe() + ": " + Grouped(f->Lines()) +
                    (f->Lines() == 1 ? " line" : " lines");
    if (f->Running()) {
        char percent[32];
        std::snprintf(percent, sizeof percent, ", %d%%", int(f->Progress() * 100));
        s += " so far" + std::string(percent);
    }
    return s;
}

bool DocClient::FilterCommand(UINT id) {
    if (id == IDM_FILTER_OFF) {
        FilterOff();
        return true;
    }
    if (id != IDM_FILTER) return false;
    if (mode != Mode::Text) {
        frame->ReportError("The filter shows lines: it works in Text mode");
        return true;
    }
    FILTER_SETUP setup = filterSetup;
    switch (RunFilterDialog(this, &setup, filterOn)) {
    case FILTER_CHOICE::Set:
        SetFilter(setup);
        break;
    case FILTER_CHOICE::Off:
        FilterOff();
        break;
    case FILTER_CHOICE::Cancel:
        break;
    }
    return true;
}
