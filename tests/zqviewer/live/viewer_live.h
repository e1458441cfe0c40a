#pragma once
// What the viewer's live tests share: a folder of their own, the child's environment, crops
// and steady screenshots of a window, and the viewer started under the test's X server with
// its document's place on the screen and its X window.
#include "live_session.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace viewer_live {

// Why a live case cannot run here ("" when it can): no X server of the test's own, or one of
// the programs it drives missing.
std::string Missing(std::initializer_list<const char*> tools = {"xdotool", "import", "convert"});

// A new folder under the temporary one, removed with all it holds.
struct Folder {
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string path;
};

// The viewer's environment: its home, the display the test's server set, the leak suppressions.
live::Env ChildEnv(const std::string& home);

// The pixels of a rectangle of an image, row by row; empty when it does not lie inside.
std::vector<uint8_t> Crop(const live::Image& image, int x, int y, int w, int h);

bool ReadPng(const std::string& path, live::Image* image);

// Screenshots of the window until two in a row agree: the live display presents at its pace.
bool SteadyCapture(const std::string& window, live::Image* out);

// The viewer started live with --geometry: the "document X Y W H" line it printed, that
// rectangle (the document's client area in the window) and its X window.
struct LiveViewer {
    live::Process process;
    std::string where;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    std::string window;
    std::string why; // what went wrong when Start failed
    // Set before Start: the viewer is stopped as soon as it has said where its document is,
    // before its first idle step, until Resume. Keys sent meanwhile wait for it, and it reads
    // them with its text index just begun, however quickly the index would have run.
    bool hold = false;

    // Starts the viewer with `args` (files last), ZQ_HOME at `home`, and waits for its document
    // line and its window.
    bool Start(const std::vector<std::string>& args, const std::string& home);
    // Waits for a steady picture (kept in `first`, when given), then gives the window the
    // keyboard focus: keys go to a window that the server has mapped and shown.
    bool Settle(live::Image* first = nullptr);
    void Resume();
    // Through the server's test extension to the focused window, as a keyboard types them:
    // events sent to a window by name carry no modifier state of their own.
    void Keys(const std::string& keys);
    // Screenshots until the document shows `expected` (the same crop of another picture).
    bool Shows(const std::vector<uint8_t>& expected, int timeoutMs);
    // Alt+F4 is File > Exit; the exit status.
    int Close();
};

} // namespace viewer_live
