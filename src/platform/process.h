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

// How long `start_watched` waits and what tells it the program got going.
struct WatchRules {
    // Give up waiting after this; the program keeps running on its own.
    std::optional<std::chrono::milliseconds> limit;
    // The program is an approval tool that replaces itself with the program
    // it was asked to start (by exec) once approval is given, closing every
    // descriptor above 2 on the way: it is handed one at 3 to show when
    // that happens. From then on, how it ends is the other program's business.
    bool approval_handover = false;
};

// Starts `argv` with empty standard input and its output dropped, and waits
// until it ends (its end, with its error output) or until the rules say it
// got going (none). A program left running is never killed and never left
// as a zombie: a thread of its own drains its error output and reaps it.
util::Result<std::optional<ProcessEnd>> start_watched(const std::vector<std::string>& argv, const WatchRules& rules);

// Starts `program` (a path) with `args` and exactly the environment `env`,
// sharing this process's standard streams, and does not wait for it; it
// keeps running after this process ends.
util::Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env);

}  // namespace platform
