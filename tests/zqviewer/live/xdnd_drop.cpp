// A file manager's drag and drop, reduced to what the X drag-and-drop protocol asks of the
// side that drops: usage "xdnd_drop WINDOW X Y FILE..." drops the files on X window WINDOW at
// (X, Y) in its coordinates, offering them as "text/uri-list". Exit status 0 when the window
// took the drop and said it finished, 1 when it refused, 2 on a protocol or usage failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

namespace {

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
};

void SendClient(Display* d, Window to, Atom type, const long (&data)[5]) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        e.xclient.data.l[i] = data[i];
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

// Percent-encodes what a file URI may not hold as it stands.
std::string Uri(const std::string& path) {
    std::string out = "file://";
    for (unsigned char c : path) {
        if (isalnum(c) || strchr("/-._~", c)) {
            out += char(c);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: xdnd_drop WINDOW X Y FILE...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window target = Window(strtoul(argv[1], nullptr, 0));
    const int x = atoi(argv[2]), y = atoi(argv[3]);
    std::string list;
    for (int i = 4; i < argc; ++i)
        list += Uri(argv[i]) + "\r\n";
    Atoms a{XInternAtom(d, "XdndAware", False),     XInternAtom(d, "XdndEnter", False),
            XInternAtom(d, "XdndPosition", False),  XInternAtom(d, "XdndStatus", False),
            XInternAtom(d, "XdndDrop", False),      XInternAtom(d, "XdndFinished", False),
            XInternAtom(d, "XdndSelection", False), XInternAtom(d, "XdndActionCopy", False),
            XInternAtom(d, "text/uri-list", False)};

    // The version the target speaks, from its XdndAware property.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(d, target, a.aware, 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &value) != Success ||
        !value || count == 0) {
        fprintf(stderr, "xdnd_drop: the window does not take drops\n");
        return 2;
    }
    const long version = std::min(5L, long(*(Atom*)value));
    XFree(value);

    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, a.selection, source, CurrentTime);
    Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);

    SendClient(d, target, a.enter, {long(source), version << 24, long(a.uriList), 0, 0});
    SendClient(
        d, target, a.position,
        {long(source), 0, (long(rootX) << 16) | (rootY & 0xFFFF), CurrentTime, long(a.copy)});
    bool accepted = false, dropped = false;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (!XPending(d)) {
            struct timespec t {
                0, 5 * 1000 * 1000
            };
            nanosleep(&t, nullptr);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == a.status) {
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!accepted) return 1;
            if (!dropped) {
                SendClient(d, target, a.drop, {long(source), 0, CurrentTime, 0, 0});
                dropped = true;
            }
        } else if (e.type == SelectionRequest) {
            // The target asks for the data: the list goes into its property.
            XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = d;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = None;
            if (r.target == a.uriList) {
                XChangeProperty(d, r.requestor, r.property, a.uriList, 8, PropModeReplace,
                                (const unsigned char*)list.data(), int(list.size()));
                reply.xselection.property = r.property;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, &reply);
            XFlush(d);
        } else if (e.type == ClientMessage && e.xclient.message_type == a.finished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    fprintf(stderr, "xdnd_drop: no answer (accepted %d, dropped %d)\n", accepted, dropped);
    return 2;
}
