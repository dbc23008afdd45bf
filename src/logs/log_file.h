// Where the recorder's log lives: the live file and the rotated copies
// "{name}.1" (newest) to "{name}.9" (oldest) beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace logs {

// How many rotated copies the recorder keeps.
inline constexpr int kRotatedCopies = 9;
// The live file's name when the settings name none.
inline constexpr std::string_view kDefaultLogName = "torvena.log";

struct LogFile {
    std::filesystem::path dir;
    std::string name;  // the live file's name
    bool operator==(const LogFile&) const = default;
};

// The LogFile for the recorder's `log_file` setting: its folder and its last
// component. A path with no folder (a root) falls back to `recorder_data_dir`;
// one with no file name (a root, or ending in "..") to "torvena.log". Bytes
// of the name that are not UTF-8 become U+FFFD.
LogFile locate_log_file(const std::filesystem::path& log_file, const std::filesystem::path& recorder_data_dir);

// "{name}.{copy}" for copy 1..9, or `name` itself for copy 0.
std::string rotated_name(const std::string& name, int copy);

}  // namespace logs
