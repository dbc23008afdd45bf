// Removing a folder with everything in it, as root may have to: the removal
// stays inside the folder even when someone swaps a part of it for a
// symbolic link while it runs.
#pragma once

#include <filesystem>

#include "util/result.h"

namespace platform {

// Removes `dir` and its contents: true when it was there, false when there
// was no such folder, or the first error met. A symbolic link is removed as
// a link, never followed.
util::Result<bool> remove_tree(const std::filesystem::path& dir);

}  // namespace platform
