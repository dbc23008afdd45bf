/*
 * Follows a download from request to saved file. download_requested makes a folder and records the
 * destination under the URL, download_finished takes that record out again, and save_download
 * moves the file and removes the folder. The record map is the only shared state and is locked for
 * each access.
 */
#include "webview/downloads.h"

#include <sys/stat.h>

#include <system_error>

#include "util/uuid.h"

namespace webview {

namespace fs = std::filesystem;

void PendingDownloads::insert(const std::string& url, fs::path destination) {
    std::lock_guard lock(mutex_);
    // A URL that is already recorded gets the new destination.
    entries_[url] = std::move(destination);
}

std::optional<fs::path> PendingDownloads::take(const std::string& url) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(url);
    if (it == entries_.end()) return std::nullopt;
    // Moved out before the erase, which destroys the entry.
    fs::path destination = std::move(it->second);
    entries_.erase(it);
    return destination;
}

std::string download_file_name(const fs::path& path) {
    const std::string text = path.string();
    const auto slash = text.find_last_of('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return "download";
    return name;
}

std::optional<fs::path> download_requested(PendingDownloads& pending, const fs::path& temp_dir,
                                           const std::string& url, const fs::path& proposed) {
    const std::string name = download_file_name(proposed);
    // A folder for each download keeps files with equal names apart.
    const fs::path folder = temp_dir / ("torvena-manager-download-" + util::new_uuid_v4());
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Only this user may see what is being downloaded.
    if (ec || ::chmod(folder.c_str(), 0700) != 0) return std::nullopt;
    fs::path destination = folder / name;
    // Recorded only once the folder is ready, so a refused download leaves no entry.
    pending.insert(url, destination);
    return destination;
}

std::optional<fs::path> download_finished(PendingDownloads& pending, const std::string& url, bool succeeded) {
    auto destination = pending.take(url);
    if (!destination) return std::nullopt;
    if (!succeeded) {
        std::error_code ec;
        fs::remove_all(destination->parent_path(), ec);
        return std::nullopt;
    }
    return destination;
}

void save_download(const fs::path& destination, const std::optional<fs::path>& choice) {
    std::error_code ec;
    if (choice) {
        fs::rename(destination, *choice, ec);
        // A rename can't cross file systems, so a copy is tried next.
        if (ec) fs::copy_file(destination, *choice, fs::copy_options::overwrite_existing, ec);
    }
    // Removes the whole parent folder, so `destination` must be a path from download_requested.
    fs::remove_all(destination.parent_path(), ec);
}

}  // namespace webview
