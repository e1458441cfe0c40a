// The default handlers of C_MSG: each says "not handled" (-1) so that the class's default
// processing runs, except the three that answer yes and IdleTime, which keeps the desk's idle
// tasks running while a modal loop holds the thread.
#include "msg.h"
#include "desk.h"

// The unnamed parameters show that a default looks at nothing. Overrides that deal with only some
// cases can return this base result for the others.
LRESULT C_MSG::DeactivateWin(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::ActivateWin(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::ActivateApp(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::DeactivateApp(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::Char(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
// In a plain C_MSG the default answers WM_CLOSE by destroying the window, which then leads to
// Destroy. An override that handles the message must destroy the window itself if it is to close.
LRESULT C_MSG::Close() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::Command(UINT, UINT, UINT, LONG) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::CompareItems(UINT, tagCOMPAREITEMSTRUCT*) {
    return MSG_NOT_HANDLED;
}
// DefWindowProc answers 0 to WM_CREATE, so the creation goes on.
LRESULT C_MSG::Create(tagCREATESTRUCT*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SetCtlColor(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::DeleteItem(UINT, tagDELETEITEMSTRUCT*) {
    return MSG_NOT_HANDLED;
}
// Nothing here ends the message loop; C_MDI overrides this to post the quit message.
LRESULT C_MSG::Destroy() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::DrawItem(UINT, tagDRAWITEMSTRUCT*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::DropFiles(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::EndSession(SHORT) {
    return MSG_NOT_HANDLED;
}
// The default fills the area with the window class's background brush, if it has one.
LRESULT C_MSG::EraseBackground(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::FontChanged() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SetWindowMinMax(tagMINMAXINFO*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollBarHomeKey(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollBarEndKey(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HEndScrolling(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollLineRight(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollLineLeft(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollPgRight(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollPgLeft(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollNewThumbPos(UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::HScrollBarTracking(UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::EraseIconBkGnd(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::InitMenu(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::InitMenuPopup(UINT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::CharUp(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::CharDown(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::KillFocus(UINT) {
    return MSG_NOT_HANDLED;
}
// Arrives only when the window class has CS_DBLCLKS, and after the first click has already gone
// through LButtonDown and LButtonUp.
LRESULT C_MSG::LButtonDblClk(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::LButtonDown(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::LButtonUp(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MeasureItem(UINT, tagMEASUREITEMSTRUCT*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MenuChar(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MenuSelect(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MouseActivate(UINT, UINT, BYTE, BYTE) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MouseMove(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::MovedWindow(SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCActivate(SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCCalcSize(SHORT, tagNCCALCSIZE_PARAMS*) {
    return MSG_NOT_HANDLED;
}
// Leaving this to the default matters: it answers TRUE, and an answer of 0 would make the window's
// creation fail.
LRESULT C_MSG::NCCreate(tagCREATESTRUCT*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCDestroy() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCHitTest(UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCLDblClick(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCLButtonDn(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCLButtonUp(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCMouseMove(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCPaint() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCRDblClick(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCRButtonDn(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::NCRButtonUp(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
// By now the dispatcher has begun painting, so the default that follows finds no update region
// left.
LRESULT C_MSG::Paint(tagPAINTSTRUCT*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::PaletteHasChanged(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::PaletteIsChanging(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::Notification(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::DragIcon() {
    return MSG_NOT_HANDLED;
}
// Agrees to the end of the session without asking; a class with unsaved data overrides this.
LRESULT C_MSG::EndSessionOK() {
    return 1;
}
LRESULT C_MSG::QueryNewPalette() {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::OpenIconOK() {
    return 1;
}
LRESULT C_MSG::RButtonDblClk(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::RButtonDown(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::RButtonUp(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
// The default offers the message to the parent window first and then sets the class cursor for the
// client area.
LRESULT C_MSG::SetCursor(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SetFocus(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SetRedrawState(UINT) {
    return MSG_NOT_HANDLED;
}
// The default stores the text as the window's title, so an override that swallows the message
// leaves the title as it was.
LRESULT C_MSG::SetText(const char*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::Show_Window(SHORT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SizeWindow(UINT, UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SysChar(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SysColorChange() {
    return MSG_NOT_HANDLED;
}
// Moving, sizing, minimizing and closing from the system menu are done by the default. An override
// should return this result for the commands it does not know.
LRESULT C_MSG::SysCommand(UINT, UINT, UINT, LONG) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SysCharUp(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
// The default turns Alt combinations into menu and system commands, Alt+F4 among them; handling
// every key here would disable those.
LRESULT C_MSG::SysCharDown(UINT, UINT, UINT, SHORT, SHORT, SHORT, SHORT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::SystemError(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::Timer(UINT, TIMERPROC) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollBarHomeKey(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollBarEndKey(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VEndScrolling(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollLineDn(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollLineUp(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollPgDn(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollPgUp(UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollNewThumbPos(UINT, UINT) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::VScrollBarTracking(UINT, UINT) {
    return MSG_NOT_HANDLED;
}
// The default sends WM_SIZE and WM_MOVE from this message, so an override that handles it also
// silences SizeWindow and MovedWindow unless it calls them itself.
LRESULT C_MSG::WindowPosChanged(tagWINDOWPOS*) {
    return MSG_NOT_HANDLED;
}
LRESULT C_MSG::WindowPosChanging(tagWINDOWPOS*) {
    return MSG_NOT_HANDLED;
}
// Answers 1 so that a WM_USER sent to a window without a layout of its own ends here and does not
// go on to the default.
LRESULT C_MSG::OOPResize() {
    return 1;
}

// Called while a modal dialog or menu has run out of messages. It runs the idle tasks one call at
// a time and looks at the queue between calls, so waiting input is delayed by one ExecuteAThread
// at most.
LRESULT C_MSG::IdleTime(UINT, UINT) {
    C_DESK* desk = Desk();
    if (!desk) return 0;
    // NOTE: the loop also stops when the desk has no task left; with an empty table each pass
    // would do nothing, and the thread would spin until input arrived.
    MSG waiting;
    // The task table is tested again on each pass because a step may end tasks. PM_NOREMOVE leaves
    // the message in the queue: it belongs to the modal loop, which fetches it once this handler
    // has returned.
    while (desk->tasks[0].obj && !PeekMessage(&waiting, 0, 0, 0, PM_NOREMOVE))
        desk->ExecuteAThread();
    // WM_ENTERIDLE counts as handled with 0, so the default does not run.
    return 0;
}
