#include "checks/disk_space.h"

#include <sys/statvfs.h>

namespace checks {

std::optional<DiskSpace> disk_space_of(const std::filesystem::path& folder) {
    struct statvfs s {};
    if (statvfs(folder.c_str(), &s) != 0) return std::nullopt;
    // Blocks kept for root don't count as free for a user's recorder data.
    return DiskSpace{static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize,
                     static_cast<std::uint64_t>(s.f_blocks) * s.f_frsize};
}

}  // namespace checks
