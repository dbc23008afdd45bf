// What a Save dialog is asked, and a way to ask one from a task: commands
// name the file they want saved without knowing which window shows the dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace application {

struct SaveRequest {
    std::string default_name;
    std::optional<std::filesystem::path> start_folder;
    std::string filter_name;       // e.g. "Zip archive"; no filter when empty
    std::string filter_extension;  // e.g. "zip"
};

// The chosen file, or none when the user cancelled. The calling thread waits
// while the UI thread shows the dialog, so never call it on the UI thread.
using SavePathChooser = std::function<std::optional<std::filesystem::path>(const SaveRequest&)>;

}  // namespace application
