// The free and total space of the drive holding a folder.
#pragma once

#include <filesystem>
#include <optional>

#include "checks/judgements.h"

namespace checks {

// None when the system couldn't say.
std::optional<DiskSpace> disk_space_of(const std::filesystem::path& folder);

}  // namespace checks
