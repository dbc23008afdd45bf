// Hands an address to the user's default browser or mail program.
#pragma once

#include <string>

#include "util/result.h"

namespace platform {

// Starts `opener` with `url` as its one argument (never through a shell) and
// does not wait for it.
util::Result<void> open_with(const std::string& opener, const std::string& url);

}  // namespace platform
