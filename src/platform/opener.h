// Hands an address to the user's default browser or mail program.
#pragma once

#include <string>

#include "util/result.h"

namespace platform {

// Starts `opener` with `url` as its one argument (never through a shell) and
// waits for its verdict, not for the browser: its error output's first line
// (or its exit code) when it fails. Blocking: call it off the UI thread.
util::Result<void> open_with(const std::string& opener, const std::string& url);

}  // namespace platform
