// Looks at and pokes the top-level windows of a test's virtual display.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Looking at other programs' windows races with them closing theirs, and
// Xlib's default answer to such an error is to end the process. After this,
// a window that went away only reads as missing.
void tolerate_vanishing_windows();

enum class MapState { Missing, Unmapped, Viewable };

MapState window_map_state(const std::string& display, const std::string& title);
// Asks the window to close, as a window manager's close button does.
bool request_window_close(const std::string& display, const std::string& title);

struct Rgb {
    unsigned char r, g, b;
};
// How many pixels of the screen have exactly this colour; also saves a PNG
// of the screen at `png` when it is not empty.
long count_screen_pixels(const std::string& display, Rgb colour, const std::string& png);
// The same for several colours from one picture of the screen; -1 each when
// the screen can't be read.
std::vector<long> count_screen_colours(const std::string& display, const std::vector<Rgb>& colours,
                                       const std::string& png = "");

}  // namespace testing_support
