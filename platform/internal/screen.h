#pragma once
// Internal entry points between the harness, the window manager and the display backends.
#include "internal/surface.h"
#include "types.h"

#include <string>

namespace zqp {

// user: (re)creates the headless screen: desktop window of this size, empty queue.
void SetupScreen(int width, int height);

// user: grows whenever what the screen shows may have changed: a window drew (any drawing
// call into a window), moved, was sized, shown, hidden, made, destroyed or restacked, or
// scrolled its picture. The live display composes the screen again only after it grew.
unsigned long long ScreenChanges();
void NoteScreenChange();
// user: a part of the screen (screen coordinates) shows something else other than by drawing
// into a window: a window moved, was sized, shown, hidden, destroyed or restacked there. Grows
// ScreenChanges too.
void NoteScreenDamage(const RECT& screen);
// user: the damage noted since the last call (and forgets it).
Region TakeNotedScreenDamage();

// display: what changed on screen since the last call, in screen coordinates: the damage noted
// above and what drawing touched in every window on screen (see Surface::damage). Forgets it.
Region TakeScreenDamage();
// display: composes rectangle `r` of the screen into `out`, pixels only; `out` has the screen's
// size already.
void ComposeScreenRect(Surface* out, const RECT& r);

// gdi: fixed-pitch fonts rasterised without grey edges, as bitmap fonts are. The live
// display asks for it at whole scales above 1, where the cursor's inversion of a grey edge
// (an XOR, so that a second one erases it) would show as a coloured fringe. It applies to
// the glyphs rasterised from then on: call it before any text is drawn.
void SetCrispFixedFonts(bool crisp);

// display: the screen's pixels only (no tags), into `out`, reusing its memory.
void ComposeScreenPixels(Surface* out);

// user: whether the queue has something to deliver now (a posted message or a paint): the
// live display shows the screen once a burst of input has been handled, not halfway through.
bool QueueHasWork();

// ---- the live display, called by the message queue (no-ops when it is not open)
// Takes the window system's input into the queue and shows what changed, when each is due
// (both are rate-limited, so the busy paths may call it as often as they like).
void LivePoll();
// Nothing to deliver: shows what changed, then sleeps until input arrives or, when hasTimer,
// until the platform clock reaches `due`. False when there is no live display (any more).
bool LiveWait(bool hasTimer, DWORD due);
// A quit signal that arrived since the last call (0 for none), and whether any is watched for
// (the live display then never sleeps long, so that it sees one soon).
int TakeQuitSignal();
bool QuitSignalsWatched();
// For a key-down message that came from the live keyboard: TRUE, with the characters that
// the window system typed for it (Windows-1252, possibly none) in `chars`. FALSE for every
// other message, whose characters TranslateMessage works out itself.
bool LiveKeyChars(const MSG& msg, std::string* chars);
// The window system's clipboard, text in UTF-8: CLIPBOARD (primary false) or PRIMARY. False
// when there is no live display, or (reading) when it holds no text.
bool LiveClipboardSet(bool primary, const std::string& text);
bool LiveClipboardGet(std::string* text);

} // namespace zqp
