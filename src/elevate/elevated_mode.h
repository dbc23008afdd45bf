// The elevated copy of the program: uninstall and service control, with no
// window, reporting only through its exit code.
#pragma once

#include <string>
#include <vector>

namespace elevate {

enum ExitCode : int { kDone = 0, kFailed = 1, kNotInstalled = 2, kTimedOut = 3, kBadArguments = 4 };

// `args` is the whole argument list, the mode word first.
int run_elevated_mode(const std::vector<std::string>& args);

}  // namespace elevate
