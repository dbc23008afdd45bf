// The native Save dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "application/save_request.h"

namespace webview {

using application::SaveRequest;

using SaveAnswer = std::function<void(std::optional<std::filesystem::path>)>;

// Shows the dialog without waiting; `answer` gets the chosen file, or none
// when the user cancelled. Call on the UI thread.
void ask_save_path(const SaveRequest& request, SaveAnswer answer);

// The same for a task: the calling thread waits while the UI thread shows
// the dialog. Never call it on the UI thread.
application::SavePathChooser native_save_dialog();

}  // namespace webview
