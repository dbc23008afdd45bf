// Dates in the form mail and HTTP servers write them ("Tue, 01 Jul 2025
// 10:52:37 GMT", "1 Jul 2025 12:52 +0200"), for reading a server's clock.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace checks {

// The instant `text` names, or none when it isn't such a date: a weekday,
// when given, must be the date's own; obsolete zone names and two-digit
// years are read as the old mail rules say.
std::optional<std::chrono::sys_seconds> parse_rfc2822(std::string_view text);

}  // namespace checks
