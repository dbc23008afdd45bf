/*
 * Opens its own connection to the X display for each count, goes through the direct children of
 * the root window, and counts those that are viewable, carry exactly the given title and list the
 * dialog type. Title and type are read from the window's _NET_WM properties, and a window without
 * them simply doesn't match.
 */
#include "support/tray_x_dialogs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testing_support {

namespace {

// Reads at most 1024 32-bit units, 4096 bytes. A missing property or one of another type gives an
// empty title.
std::string utf8_title(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

bool is_dialog(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool dialog = false;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 16, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        const Atom wanted = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        // The property may list several types, and one match is enough. Xlib returns 32-bit items
        // as an array of longs, which is why the data is read as Atoms.
        for (unsigned long i = 0; i < count; ++i)
            if (reinterpret_cast<Atom*>(data)[i] == wanted) dialog = true;
        XFree(data);
    }
    return dialog;
}

}  // namespace

int count_viewable_dialogs(const std::string& display, const std::string& title) {
    Display* d = XOpenDisplay(display.c_str());
    // -1 tells an unreachable display apart from 0, no matching dialog.
    if (d == nullptr) return -1;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    int found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attrs;
            // IsViewable requires the window and its ancestors to be mapped.
            if (!XGetWindowAttributes(d, children[i], &attrs) || attrs.map_state != IsViewable) continue;
            if (utf8_title(d, children[i]) == title && is_dialog(d, children[i])) ++found;
        }
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return found;
}

}  // namespace testing_support
