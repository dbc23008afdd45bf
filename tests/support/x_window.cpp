/*
 * Each public query opens its own X connection and closes it on return. The window functions walk
 * the tree from the root, keep the windows whose title matches exactly and settle on the largest,
 * then read its map state or send it a close message. The pixel counters read the root window's
 * image instead and may also write it out as a picture. What outlives a call is Xlib's error
 * handler, which is process-wide. A display that can't be opened comes back as Missing, false or
 * -1, not as an exception.
 */
#include "support/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace testing_support {

namespace {

// The destructor closes the display on each early return. A failed open leaves d null, so callers
// test it before any other Xlib call.
struct Connection {
    Display* d;
    explicit Connection(const std::string& name) : d(XOpenDisplay(name.c_str())) { tolerate_vanishing_windows(); }
    ~Connection() {
        if (d) XCloseDisplay(d);
    }
};

std::string title_of(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so at most 4096 bytes of title are read. A window without
    // the property still gives Success, with data left null, hence the second test.
    if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    // Windows that set only the older WM_NAME are found through this; with neither property the
    // title is empty.
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Depth first, parent before children, since a window manager may put a program's window inside
// its own frame. If a window vanishes during the walk, XQueryTree returns 0 and only that subtree
// is skipped.
void find_all(Display* d, Window w, const std::string& title, std::vector<Window>& found) {
    if (title_of(d, w) == title) found.push_back(w);
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) find_all(d, children[i], title, found);
    if (children) XFree(children);
}

// GTK also titles a tiny hidden leader window; the real one is the largest.
Window find(Display* d, Window top, const std::string& title) {
    std::vector<Window> found;
    find_all(d, top, title, found);
    Window best = 0;
    long best_area = -1;
    for (Window w : found) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(d, w, &attrs)) continue;
        long area = static_cast<long>(attrs.width) * attrs.height;
        // A 10x10 window (100) loses to an 800x600 one (480000); on equal areas the one found
        // first stays.
        if (area > best_area) {
            best = w;
            best_area = area;
        }
    }
    return best;
}

}  // namespace

void tolerate_vanishing_windows() {
    // Xlib ignores the returned value. The failed call itself then reports a zero status, which
    // the callers here test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

MapState window_map_state(const std::string& display, const std::string& title) {
    Connection c(display);
    if (!c.d) return MapState::Missing;
    Window w = find(c.d, DefaultRootWindow(c.d), title);
    if (!w) return MapState::Missing;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(c.d, w, &attrs)) return MapState::Missing;
    // IsViewable also requires mapped ancestors, so a mapped window inside an unmapped frame
    // counts as Unmapped.
    return attrs.map_state == IsViewable ? MapState::Viewable : MapState::Unmapped;
}

bool request_window_close(const std::string& display, const std::string& title) {
    Connection c(display);
    if (!c.d) return false;
    Window w = find(c.d, DefaultRootWindow(c.d), title);
    if (!w) return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(c.d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(c.d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(c.d, w, False, NoEventMask, &ev);
    // Waits until the server has processed the request. The true below means the message was sent,
    // not that the window has closed.
    XSync(c.d, False);
    return true;
}

long count_screen_pixels(const std::string& display, Rgb colour, const std::string& png) {
    return count_screen_colours(display, {colour}, png)[0];
}

std::vector<long> count_screen_colours(const std::string& display, const std::vector<Rgb>& colours,
                                       const std::string& png) {
    // Stays -1 until an image is in hand, so an unreadable screen differs from a colour that
    // occurs nowhere, which gives 0.
    std::vector<long> counts(colours.size(), -1);
    Connection c(display);
    if (!c.d) return counts;
    Window root = DefaultRootWindow(c.d);
    XWindowAttributes attrs;
    XGetWindowAttributes(c.d, root, &attrs);
    XImage* image = XGetImage(c.d, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image) return counts;
    std::fill(counts.begin(), counts.end(), 0);
    std::vector<unsigned char> rgb;
    if (!png.empty()) rgb.reserve(static_cast<std::size_t>(attrs.width * attrs.height * 3));
    for (int y = 0; y < attrs.height; ++y) {
        for (int x = 0; x < attrs.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x336699
            // gives 0x33, 0x66, 0x99.
            unsigned char r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            for (std::size_t i = 0; i < colours.size(); ++i)
                if (r == colours[i].r && g == colours[i].g && b == colours[i].b) ++counts[i];
            if (!png.empty()) rgb.insert(rgb.end(), {r, g, b});
        }
    }
    XDestroyImage(image);
    if (!png.empty()) {
        // Kept as a test artefact: a picture of what the user would have seen.
        const std::string ppm = png + ".ppm";
        {
            // The inner block closes the stream, so the whole picture is on disk before convert
            // reads it.
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << attrs.width << " " << attrs.height << "\n255\n";
            out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        }
        // The intermediate file goes either way: rm removes it after a successful conversion,
        // std::remove after a failed one. The counts are returned even when no PNG could be made.
        std::string command = "convert '" + ppm + "' '" + png + "' 2>/dev/null && rm -f '" + ppm + "'";
        if (std::system(command.c_str()) != 0) std::remove(ppm.c_str());
    }
    return counts;
}

}  // namespace testing_support
