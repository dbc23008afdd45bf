#include "logs/log_file.h"

#include "util/utf8.h"

namespace logs {
namespace {

// The path's components the way a reader of the setting means them: "."
// steps and repeated or trailing separators carry no name.
std::vector<std::string> meaningful_components(const std::filesystem::path& p) {
    std::vector<std::string> parts;
    for (const auto& part : p.relative_path()) {
        const std::string text = part.string();
        if (text.empty() || text == ".") continue;
        parts.push_back(text);
    }
    return parts;
}

}  // namespace

LogFile locate_log_file(const std::filesystem::path& log_file, const std::filesystem::path& recorder_data_dir) {
    const auto parts = meaningful_components(log_file);
    if (parts.empty()) {
        // A root (or nothing at all) names no folder and no file.
        return LogFile{recorder_data_dir, std::string(kDefaultLogName)};
    }
    std::filesystem::path dir = log_file.root_path();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) dir /= parts[i];
    const std::string& last = parts.back();
    // A path ending in ".." names a folder, not a file: its parent stays the folder.
    std::string name = last == ".." ? std::string(kDefaultLogName) : util::lossy_utf8(last);
    return LogFile{dir, std::move(name)};
}

std::string rotated_name(const std::string& name, int copy) {
    return copy == 0 ? name : name + "." + std::to_string(copy);
}

}  // namespace logs
