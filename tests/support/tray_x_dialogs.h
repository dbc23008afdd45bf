// Finds dialogs on a test's virtual display: what the tray's error dialog
// looks like from outside the program.
#pragma once

#include <string>

namespace testing_support {

// Looking at other programs' windows races with them closing theirs, and
// Xlib's default answer to such an error is to end the process. Call once
// before looking, so a window that went away only reads as missing.
void tolerate_vanishing_windows();

// How many mapped top-level windows titled `title` say they are dialogs.
int count_viewable_dialogs(const std::string& display, const std::string& title);

}  // namespace testing_support
