// Installing an update: the installer and its checksum file are fetched from
// the maker's download host only, the installer is checked against the
// SHA-256 digest the checksum file gives for it, and then started as root
// once the administrator approves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "util/result.h"

namespace update {

// The only kind of installer this computer runs: a self-extracting program.
inline constexpr std::string_view kInstallerExtension = "run";
// No installer comes near this; an endless answer must not fill the disk.
inline constexpr std::uint64_t kMaxInstallerBytes = 1024ull * 1024 * 1024;

struct UpdateLimits {
    std::uint64_t max_installer_bytes = kMaxInstallerBytes;
};

// Nothing once the installer has been started, else the sentence for the
// user. Each call downloads into a new private folder
// "torvena-update-{uuid}" in the temporary folder, which stays there
// afterwards unless the download failed its checksum.
util::Result<void> install_update(const platform::Platform& platform, const std::string& url,
                                  const std::string& sha256_url, const UpdateLimits& limits = {});

// Makes "torvena-update-{uuid}" in `temp_dir` (and `temp_dir` when missing),
// private to this user and new: an existing folder is never reused.
util::Result<std::filesystem::path> make_update_folder(const std::filesystem::path& temp_dir);

}  // namespace update
