#include "platform/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "util/os_error.h"

namespace platform {

namespace {

constexpr int kOpenDir = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

util::Result<void> remove_entry(int parent, const std::string& name);

// Empties the open folder `dir` (the descriptor is taken over).
util::Result<void> remove_contents(int dir) {
    DIR* listing = fdopendir(dir);
    if (listing == nullptr) {
        const int code = errno;
        close(dir);
        return util::fail(util::os_error_text(code));
    }
    // Names first, removal after: a listing that changes under our feet
    // could skip entries.
    std::vector<std::string> names;
    errno = 0;
    while (dirent* e = readdir(listing)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int read_error = errno;
    util::Result<void> result;
    if (read_error != 0) result = util::fail(util::os_error_text(read_error));
    for (const auto& name : names) {
        if (!result) break;
        result = remove_entry(dirfd(listing), name);
    }
    closedir(listing);
    return result;
}

// Removes one entry of the open folder `parent`: a folder is opened without
// following links and emptied first; anything else is unlinked as it is.
util::Result<void> remove_entry(int parent, const std::string& name) {
    const int dir = openat(parent, name.c_str(), kOpenDir);
    if (dir < 0) {
        if (errno != ENOTDIR && errno != ELOOP) return util::fail(util::last_os_error());
        if (unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) return util::fail(util::last_os_error());
        return {};
    }
    if (auto emptied = remove_contents(dir); !emptied) return emptied;
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return util::fail(util::last_os_error());
    return {};
}

}  // namespace

util::Result<bool> remove_tree(const std::filesystem::path& dir) {
    const auto parent_path = dir.parent_path().empty() ? std::filesystem::path(".") : dir.parent_path();
    const int parent = open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        if (errno == ENOENT) return false;
        return util::fail(util::last_os_error());
    }
    const std::string name = dir.filename().string();
    if (faccessat(parent, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        close(parent);
        return false;
    }
    auto removed = remove_entry(parent, name);
    close(parent);
    if (!removed) return std::move(removed).take_error();
    return true;
}

}  // namespace platform
