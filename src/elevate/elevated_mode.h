// The elevated copy of the program: uninstall and service control, with no
// window, reporting only through its exit code. It runs as root, so it takes
// its places from fixed values and the kernel, never from its environment.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "service/clock.h"

namespace elevate {

enum ExitCode : int { kDone = 0, kFailed = 1, kNotInstalled = 2, kTimedOut = 3, kBadArguments = 4 };

// `args` is the whole argument list, the mode word (`--service` or
// `--uninstall`) first.
int run_elevated_mode(const std::vector<std::string>& args);

// The same on the given places and clock.
int run_elevated_mode(const std::vector<std::string>& args, const platform::Platform& platform,
                      service::Clock& clock);

}  // namespace elevate
