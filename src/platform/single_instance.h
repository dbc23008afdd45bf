// One running manager per user: a second start hands its arguments and
// working directory to the first and leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace platform {

struct SecondStart {
    std::vector<std::string> args;
    std::string cwd;
};

class InstanceGuard {
public:
    InstanceGuard(int lock_fd, int listen_fd, std::filesystem::path socket_path);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Readable when a second start is knocking.
    int listen_fd() const { return listen_fd_; }
    // Takes one hand-over; none when the caller was not this user or sent
    // something unreadable.
    std::optional<SecondStart> accept_one();

private:
    int lock_fd_;
    int listen_fd_;
    std::filesystem::path socket_path_;
};

// Becomes the running instance for `identifier` (a guard), or, when one
// already runs, hands `me` over to it and answers no guard. The hand-over
// is best effort: the second start leaves either way.
util::Result<std::unique_ptr<InstanceGuard>> acquire_instance(const std::filesystem::path& runtime_dir,
                                                              const std::string& identifier,
                                                              const SecondStart& me);

}  // namespace platform
