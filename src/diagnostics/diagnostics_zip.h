// The diagnostics zip: the manager's facts, the recorder service's status,
// the health checks, the recorder's own bundle and its log files, with a
// README.txt that says what is in it and what was left out or shortened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "logs/log_file.h"
#include "util/json.h"
#include "util/result.h"

namespace diagnostics {

// Each log file contributes at most its last 25 MiB: enough for days of
// recorder logging, while ten files stay within what a support mail takes.
inline constexpr std::uint64_t kLogCopyLimit = 25 * 1024 * 1024;

// Everything the zip is written from. The three JSON values come already
// built by their owners (the save command); their objects are written with
// sorted keys whatever order they were built in.
struct DiagnosticsInput {
    std::filesystem::path target;  // replaced when it exists
    json::Value manager;           // the manager's own facts
    json::Value service;           // the recorder service's status
    json::Value checks;            // the health-check results
    // The recorder's own diagnostics bundle as it sent it, or the sentence
    // that says why there is none.
    util::Result<std::string> bundle;
    logs::LogFile log;
};

// Writes the zip at `input.target`, or answers "Couldn't save {}: {}" /
// "Couldn't write the diagnostics file: {}". The zip is built under a
// temporary name beside the target and renamed at the end, so a failure
// never leaves a half-written zip (nor harms a file already there).
// Blocking.
util::Result<void> write_diagnostics_zip(const DiagnosticsInput& input);

}  // namespace diagnostics
