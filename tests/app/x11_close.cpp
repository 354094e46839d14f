// Finds a top-level window by its exact title and asks it to close through
// the window system (WM_DELETE_WINDOW), as a window manager's close box does.
// Usage: x11_close TITLE [SECONDS]; exit 0 when the request was sent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Prefers _NET_WM_NAME as UTF-8, reading up to 1024 32-bit units. Falls back to WM_NAME through
// XFetchName, and gives an empty string when neither is set.
std::string titleOf(Display* d, Window w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Depth-first search from w that returns the first window whose title matches exactly, or 0. Each
// child list is freed after its loop.
Window find(Display* d, Window w, const std::string& title)
{
    if (titleOf(d, w) == title)
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11_close TITLE [SECONDS]\n");
        return 2;
    }
    const std::string title = argv[1];
    // Waits 20 s by default. atoi gives 0 for text that is not a number, and then the search runs
    // only once.
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    Window w = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Polls every 100 ms, because the window may not have been mapped yet when the tool starts.
    while (!(w = find(d, DefaultRootWindow(d), title)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!w) {
        std::fprintf(stderr, "no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Format 32 makes data.l hold the
    // atom and the time, which a client reads as a request from its close box.
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    // XFlush sends the event before the display is closed. The exit codes are 2 for usage or
    // display errors, 1 when no window is found, and 0 when the event was sent.
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
