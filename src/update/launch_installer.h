// Starting a downloaded installer as root, after the administrator approves.
#pragma once

#include <filesystem>

#include "platform/platform.h"
#include "util/result.h"

namespace update {

// Starts `installer` through the platform's approval tool and answers once
// approval is given (the installer then runs on its own) or refused:
// "Cancelled." when the user declines, else why it couldn't be started.
util::Result<void> launch_installer(const platform::Platform& platform, const std::filesystem::path& installer);

}  // namespace update
