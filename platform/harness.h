#pragma once
// Test and batch-mode harness: a headless screen, scripted input, fake time, message-box
// answers, the file-call counter, the drive table, and read-back of what a window shows
// (character cells with their inversion, pixels, PNG files).

#include "win16.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zqh {

// ---- set-up (kernel: modules and home folder; user: screen)
// Creates the application module `program` (GetModuleFileName gives <home>/<program>),
// with <home> = $ZQ_HOME, or a fresh temporary folder when ZQ_HOME is unset, and a headless
// screen of the given size. Safe to call more than once; later calls only resize the screen.
void Init(const char* program = "zqtest", int screenWidth = 1280, int screenHeight = 1024);
// The application's home folder (where the profile and index files live).
std::string HomeFolder();
HINSTANCE AppInstance();

// ---- drive table (dos)
// Maps a DOS drive letter to a host folder; the drive's current directory becomes its root.
void MapDrive(char letter, const std::string& hostFolder);
// Back to the default table: C: is "/", its current directory the process's working directory.
void ResetDrives();

// ---- file-call counter (kernel)
struct FileCounts {
    unsigned opens = 0;  // _lopen, _lcreat and OpenFile calls that returned a handle
    unsigned closes = 0; // successful _lclose calls
    unsigned reads = 0;  // _lread calls on a valid handle
    unsigned seeks = 0;  // _llseek calls on a valid handle
    uint64_t bytesRead = 0;
    unsigned openNow = 0; // handles open at this moment
};
void ResetFileCounts();
FileCounts GetFileCounts();

// ---- message loop and input (user)
// Dispatches posted messages, timers that are due and paints until nothing is left.
// Returns the number of messages dispatched (bounded by maxMessages).
int RunUntilIdle(int maxMessages = 1000000);
// Fake clock of the headless display (GetTickCount, GetCurrentTime, timers, message times).
DWORD Now();
void AdvanceTime(DWORD milliseconds);
// Scripted events: when GetMessage finds nothing to deliver it runs the next action (which
// typically posts input); when none is left it answers WM_QUIT.
void Script(std::function<void()> action);
void ClearScript();
// Input to the focus window (or to hwnd), with the lParam layout of the real API.
void KeyDown(WORD vk, bool shift = false, bool ctrl = false);
void KeyUp(WORD vk);
void TypeChar(char c);
void TypeText(const std::string& text);
void MouseMove(HWND hwnd, int clientX, int clientY);
void MouseDown(HWND hwnd, int clientX, int clientY, bool right = false);
void MouseUp(HWND hwnd, int clientX, int clientY, bool right = false);
void Click(HWND hwnd, int clientX, int clientY);
// The second press of a double click: WM_NC?BUTTONDBLCLK on the frame, WM_?BUTTONDBLCLK in a
// client area whose class has CS_DBLCLKS, else a plain press.
void DoubleClick(HWND hwnd, int clientX, int clientY, bool right = false);
// Files dropped at a screen point, as a file manager drops them: WM_DROPFILES to the window
// there that accepts files (DragAcceptFiles). False when no window takes them.
bool DropFiles(const std::vector<std::string>& paths, int screenX, int screenY);

// ---- message boxes (user)
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption; // "" when the caption was null
    bool nullCaption;
    UINT style;
    int answer;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();
// The answers that the next message boxes return, in order; when none is scripted a box
// returns its first button (IDOK, IDYES, IDABORT, IDRETRY).
void ScriptMessageBoxAnswer(int answer);
// Headless, boxes without a scripted answer show as modal dialogs (as on the live display)
// while this is on, so tests can drive them with scripted input. Off by default.
void ShowMessageBoxes(bool show);

// ---- read-back (gdi)
// The character cells of a window's client area, for text drawn in a fixed-pitch font whose
// cell is cellWidth x cellHeight pixels (0 = take them from the stock OEM_FIXED_FONT).
// text[row][col] is the byte drawn in that cell (' ' where nothing was drawn);
// inverted[row][col] is '#' where the cell is inverted (PATINVERT/DSTINVERT an odd number of
// times since it was drawn), '.' otherwise.
struct TextScreen {
    std::vector<std::string> text;
    std::vector<std::string> inverted;
    std::string Dump() const; // both grids side by side, for failure messages
};
TextScreen ReadText(HWND hwnd, int cellWidth = 0, int cellHeight = 0);
TextScreen ReadTextWithFont(HWND hwnd, HFONT font);
// One pixel of a window's client area as RGB(r, g, b); CLR_INVALID outside it.
COLORREF ClientPixel(HWND hwnd, int x, int y);
// A window (with its non-client area and children), or the whole screen when hwnd is 0.
bool WritePng(HWND hwnd, const std::string& path);

} // namespace zqh
