// The tray's error dialog.
#pragma once

#include <string>

namespace tray {

// An error message dialog titled "Torvena Manager" with `text` and an OK
// button, shown on the UI thread; callable from any thread, never waits.
void show_error(std::string text);

}  // namespace tray
