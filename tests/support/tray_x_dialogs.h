// Finds dialogs on a test's virtual display: what the tray's error dialog
// looks like from outside the program.
#pragma once

#include <string>

#include "support/x_window.h"

namespace testing_support {

// How many mapped top-level windows titled `title` say they are dialogs.
int count_viewable_dialogs(const std::string& display, const std::string& title);

}  // namespace testing_support
