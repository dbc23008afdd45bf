// The asking side of the elevated modes: run a copy of this program as root
// after the administrator approves, wait for it, and turn its exit code into
// what the user reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "util/result.h"

namespace elevate {

// The user declined the approval prompt; callers recognise this sentence.
inline constexpr char kCancelled[] = "Cancelled.";

// Nothing for 0, else the sentence for the elevated copy's exit code.
util::Result<void> outcome_of_exit_code(std::uint32_t code);

// "stop", "start" or "restart" (exactly); anything else is refused with
// "Unknown action: {}" before approval is asked for.
util::Result<void> control_service(const platform::Platform& platform, std::string_view action);

// Uninstalls the recorder, removing its data folder too unless `keep_data`.
util::Result<void> uninstall_recorder(const platform::Platform& platform, bool keep_data);

// Runs this program elevated with `words` as its arguments, on a thread of
// its own, and waits for it without a time limit.
util::Result<void> run_elevated(const platform::Platform& platform, const std::vector<std::string>& words);

// The blocking half: asks for approval through the platform's tool with
// `executable` and `words` as separate arguments, waits and judges the end.
util::Result<void> run_elevated_blocking(const platform::Platform& platform, const std::filesystem::path& executable,
                                         const std::vector<std::string>& words);

}  // namespace elevate
