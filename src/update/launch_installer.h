// Starting a downloaded installer as root, after the administrator approves.
#pragma once

#include <filesystem>

#include "platform/platform.h"
#include "util/result.h"

namespace update {

// Runs `installer` through the platform's approval tool and waits until it
// ends. "Cancelled." when the user declines; how the installer itself ends
// is its own business.
util::Result<void> launch_installer(const platform::Platform& platform, const std::filesystem::path& installer);

}  // namespace update
