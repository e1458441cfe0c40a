// The live display: when ZQ_DISPLAY=sdl is set, the screen is shown in one SDL window and
// the user's keys and mouse become input messages. It takes over where the headless display
// would answer WM_QUIT: GetMessage waits for real events, and the fake clock follows real time.
// Tests never set ZQ_DISPLAY, so they never reach this file.
#include "harness.h"
#include "internal/surface.h"
#include "user/wm_state.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

using namespace zqu;

namespace {

struct Live {
    bool tried = false;
    bool ok = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Uint32 lastTicks = 0;
} g_live;

bool Start() {
    if (g_live.tried) return g_live.ok;
    g_live.tried = true;
    const char* mode = getenv("ZQ_DISPLAY");
    if (!mode || strcmp(mode, "sdl") != 0) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    Window* d = Desktop();
    if (!d) return false;
    g_live.width = d->surface.width;
    g_live.height = d->surface.height;
    g_live.window = SDL_CreateWindow("zq", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     g_live.width, g_live.height, 0);
    if (g_live.window) g_live.renderer = SDL_CreateRenderer(g_live.window, -1, 0);
    if (g_live.renderer)
        g_live.texture =
            SDL_CreateTexture(g_live.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              g_live.width, g_live.height);
    g_live.ok = g_live.texture != nullptr;
    g_live.lastTicks = SDL_GetTicks();
    return g_live.ok;
}

void Present() {
    zqp::Surface screen;
    zqp::ComposeScreen(&screen);
    if (screen.width != g_live.width || screen.height != g_live.height) return;
    SDL_UpdateTexture(g_live.texture, nullptr, screen.pixels.data(),
                      screen.width * (int)sizeof(uint32_t));
    SDL_RenderClear(g_live.renderer);
    SDL_RenderCopy(g_live.renderer, g_live.texture, nullptr, nullptr);
    SDL_RenderPresent(g_live.renderer);
}

WORD VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return (WORD)('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return (WORD)('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return (WORD)(VK_F1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

// The window under a screen point (or the capture), and the point in its client coordinates.
HWND MouseTarget(int x, int y, POINT* client) {
    POINT p{x, y};
    HWND h = GetCapture();
    if (!h) h = WindowFromPoint(p);
    if (!h) return 0;
    ScreenToClient(h, &p);
    *client = p;
    return h;
}

// Closing the native window closes the application's topmost window, as its close box would.
bool CloseTopWindow() {
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (IsWindowVisible(h)) {
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
    }
    return false;
}

bool Handle(const SDL_Event& e) {
    POINT c;
    switch (e.type) {
    case SDL_QUIT:
        return CloseTopWindow();
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WORD vk = VirtualKey(e.key.keysym.sym);
        if (!vk) break;
        if (e.type == SDL_KEYDOWN)
            zqh::KeyDown(vk);
        else
            zqh::KeyUp(vk);
        break;
    }
    case SDL_MOUSEMOTION:
        if (HWND h = MouseTarget(e.motion.x, e.motion.y, &c)) zqh::MouseMove(h, c.x, c.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        bool right = e.button.button == SDL_BUTTON_RIGHT;
        if (HWND h = MouseTarget(e.button.x, e.button.y, &c)) {
            if (e.type == SDL_MOUSEBUTTONDOWN)
                zqh::MouseDown(h, c.x, c.y, right);
            else
                zqh::MouseUp(h, c.x, c.y, right);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

namespace zqu {

bool LiveDisplayWait(bool hasTimer, DWORD due) {
    if (!Start()) return false;
    Present();
    int timeout = 100; // the picture is refreshed at least this often
    if (hasTimer) timeout = std::max(0, std::min(timeout, (int)(LONG)(due - Clock())));
    SDL_Event e;
    bool alive = true;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        alive = Handle(e);
        while (alive && SDL_PollEvent(&e))
            alive = Handle(e);
    }
    Uint32 now = SDL_GetTicks();
    SetClock(Clock() + (now - g_live.lastTicks));
    g_live.lastTicks = now;
    return alive;
}

} // namespace zqu
