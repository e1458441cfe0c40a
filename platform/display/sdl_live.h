#pragma once
// Pieces of the live SDL display shared by its files: the window and its presenter
// (sdl_present.cpp), the keyboard (sdl_keys.cpp) and the event loop (sdl_display.cpp).
// SDL's own types are only declared here, so the header stands without SDL's headers.

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_TextInputEvent;

namespace zqlive {

// ---- presenting (sdl_present.cpp)
// A new window, or the old one with a new size: the next Present shows everything.
void PresentReset(SDL_Window* window, int scale);
// Composes the screen and shows the rectangles that differ from what is on the window.
// Returns whether anything was shown.
bool Present();

// ---- keyboard (sdl_keys.cpp)
void HandleKey(const SDL_KeyboardEvent& e);
void HandleText(const SDL_TextInputEvent& e);
// The window lost the keyboard: every key still down goes up, so none stays stuck.
void ReleaseKeys();
// Caps Lock and Num Lock as the window system has them (at start, and when the keyboard
// comes back), for GetKeyState's toggle bit.
void SyncLocks();

// ---- the X window system (sdl_x11_errors.cpp)
// With SDL on X: an error that only says the window was gone when a wake-up reached it ends
// nothing; every other error goes to the handler SDL installed.
void KeepLateWakeupsHarmless();

} // namespace zqlive
