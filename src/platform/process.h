// Other programs started by the manager: tools whose answer it reads, and
// programs it starts and leaves running.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace platform {

struct ProcessEnd {
    enum class How { Exited, Signalled, TimedOut };
    How how = How::Exited;
    int code = 0;  // the exit status, or the signal that ended it
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] searched in PATH when it has no slash) with empty
// standard input and its output captured, and waits for its end. With a
// `limit`, a program still running then is killed with everything it
// started, and the answer says so. Output written after the program itself
// ended (by something it left running) is not waited for.
util::Result<ProcessEnd> run_captured(const std::vector<std::string>& argv,
                                      std::optional<std::chrono::milliseconds> limit);

// Starts `program` (a path) with `args` and exactly the environment `env`,
// sharing this process's standard streams, and does not wait for it; it
// keeps running after this process ends.
util::Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env);

}  // namespace platform
