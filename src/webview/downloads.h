// Files the page downloads: written to a private temporary folder first,
// then offered in a Save dialog and moved where the user chooses.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace webview {

// Downloads in flight: the URL's text to the file being written.
class PendingDownloads {
public:
    void insert(const std::string& url, std::filesystem::path destination);
    std::optional<std::filesystem::path> take(const std::string& url);

private:
    std::mutex mutex_;
    std::map<std::string, std::filesystem::path> entries_;
};

// The last component of `path` as text; "download" when there is none or it
// would lead out of its folder ("", ".", "..").
std::string download_file_name(const std::filesystem::path& path);

// A download asks to start: makes its temporary folder and answers where the
// file goes, or none to refuse it.
std::optional<std::filesystem::path> download_requested(PendingDownloads& pending,
                                                        const std::filesystem::path& temp_dir,
                                                        const std::string& url,
                                                        const std::filesystem::path& proposed);

// A download ended: answers the file to offer in the Save dialog, or none
// when there is nothing to offer (unknown URL, or a failure, cleaned up here).
std::optional<std::filesystem::path> download_finished(PendingDownloads& pending, const std::string& url,
                                                       bool succeeded);

// The Save dialog's answer: moves (or copies) the file to `choice` and
// removes the temporary folder in every case. Failures are silent.
void save_download(const std::filesystem::path& destination, const std::optional<std::filesystem::path>& choice);

}  // namespace webview
