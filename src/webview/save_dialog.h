// The native Save dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "webview/app.h"

namespace webview {

struct SaveRequest {
    std::string default_name;
    std::optional<std::filesystem::path> start_folder;
    std::string filter_name;       // e.g. "Zip archive"; no filter when empty
    std::string filter_extension;  // e.g. "zip"
};

using SaveAnswer = std::function<void(std::optional<std::filesystem::path>)>;

// Shows the dialog without waiting; `answer` gets the chosen file, or none
// when the user cancelled. Call on the UI thread.
void ask_save_path(const SaveRequest& request, SaveAnswer answer);

// The same for a task: the calling thread waits while the UI thread shows
// the dialog. Never call it on the UI thread.
using SavePathChooser = std::function<std::optional<std::filesystem::path>(const SaveRequest&)>;
SavePathChooser native_save_dialog();

}  // namespace webview
