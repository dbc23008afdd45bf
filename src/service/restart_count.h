// How often the recorder's service stopped unexpectedly in the last 24
// hours, counted from the system journal with its own tool.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace service {

// A day of one unit's entries comes from the journal's indexes in well under
// a second; a tool that takes longer is stuck and must not hold a thread.
inline constexpr std::chrono::milliseconds kJournalQueryLimit{10'000};

// The whole command line of the query, the tool first.
std::vector<std::string> journal_query(const std::string& journalctl);

// The number of the recorder unit's failure entries in the tool's output
// (one JSON object per line); lines that are not such an entry don't count.
std::uint32_t count_unexpected_stops(std::string_view journal_output);

// Runs the query; none when the tool can't be run, fails or outlives `limit`.
std::optional<std::uint32_t> read_restarts_24h(const platform::Platform& platform,
                                               std::chrono::milliseconds limit = kJournalQueryLimit);

}  // namespace service
