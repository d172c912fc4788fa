// A test's own hands on an X display, over Xlib (kept apart: its macros clash with the tests' own names).
#include "x_display.h"

#include <X11/Xlib.h>

namespace XDisplayTest {

bool DestroyTopLevelWindows(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return false;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    bool destroyed = false;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) XDestroyWindow(connection, children[i]);
        destroyed = count > 0;
        if (children != nullptr) XFree(children);
    }
    XSync(connection, False);
    XCloseDisplay(connection);
    return destroyed;
}

}  // namespace XDisplayTest
