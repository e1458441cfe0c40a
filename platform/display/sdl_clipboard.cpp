// The live display's clipboard: the window system's CLIPBOARD and PRIMARY selections through
// SDL, which serves them to other programs while the window lives.
#include "display/live.h"
#include "internal/screen.h"

#include <SDL.h>

bool zqp::LiveClipboardSet(bool primary, const std::string& text) {
    if (!ZqLiveDisplayIsOpen()) return false;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    if (primary) return SDL_SetPrimarySelectionText(text.c_str()) == 0;
#else
    if (primary) return false;
#endif
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool zqp::LiveClipboardGet(std::string* text) {
    if (!ZqLiveDisplayIsOpen() || !SDL_HasClipboardText()) return false;
    char* got = SDL_GetClipboardText();
    if (!got) return false;
    *text = got;
    SDL_free(got);
    return true;
}
