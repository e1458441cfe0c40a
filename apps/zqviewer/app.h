#pragma once
// The program as a whole: arguments, the desk, its window classes, the frame, the documents
// of the command line, the live or batch run and the exit status.
#include "batch.h"
#include "frame.h"
#include "settings.h"
#include "zqbase.h"

#include <string>
#include <vector>

// Exit statuses.
enum : int { kExitOk = 0, kExitCannotOpen = 1, kExitUsage = 2 };

// Runs the viewer on the arguments (argv[1] on) in the application module hInstance. Output
// goes to the given descriptors (stdout, stderr in the program).
int RunViewer(const std::vector<std::string>& args, HINSTANCE hInstance, int outFd = 1,
              int errFd = 2);

// Why there is no live display, or "" when there is one to try ($DISPLAY, $WAYLAND_DISPLAY).
std::string NoDisplayReason();

// The viewer's window classes (frame, document, client) and its accelerators, on a desk made
// with kClassCount classes.
void RegisterViewerClasses(C_DESK* desk);

// The desk, with the batch driver's steps between the idle tasks: a step runs only when no
// message and no paint is waiting, so each key meets a fully painted window.
class ViewerDesk : public C_MDIDSK {
  public:
    explicit ViewerDesk(HINSTANCE hInstance) : C_MDIDSK(kClassCount, hInstance, 0, 1) {}
    void ExecuteAThread() override;
    // After the accelerators, the Keys window's own keys (Escape, Enter) while it has the focus.
    SHORT MessageTranslated(tagMSG& msg) override;
    BatchDriver* driver = nullptr;
};

// The resources, the desk with its classes and the frame with its bars: what a run of the
// program (and a test) works in. Going, it closes the frame as the user would.
class ViewerSession {
  public:
    ViewerSession(HINSTANCE hInstance, const LayoutSet& layouts, const FramePlacement& placement,
                  bool batch, int errFd = 2);
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    ViewerDesk* Desk() const { return desk; }
    // Null once the frame has gone.
    ViewerFrame* Frame() const;
    // Dispatches every waiting message and paint and runs the idle tasks (the text views'
    // indexing) until nothing is left, at most maxSteps steps.
    void Settle(int maxSteps = 1000000);

  private:
    ViewerDesk* desk;
    ViewerFrame* frame;
};
