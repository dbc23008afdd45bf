// Footage times: RFC 3339 texts in and out, and the clock, date, elapsed and
// span texts the console shows. Times are integer milliseconds since the Unix
// epoch (UTC); local time is UTC plus an offset in minutes east.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/time.h"

namespace core {

inline constexpr std::int64_t kMsPerSecond = 1000;
inline constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
inline constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
inline constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

using util::CivilDate;
using util::civil_from_days;
using util::days_from_civil;
using util::floor_div;

// A time given by the page as a number: rounded down to whole milliseconds
// and kept inside the range a browser's Date can hold; not a number is 0.
std::int64_t whole_ms(double ms);
// The same, rounded to the nearest millisecond (halves away from zero).
std::int64_t nearest_ms(double ms);

// A millisecond argument of the playback classes: rounded half away from
// zero and saturated to 64 bits (not a number is 0).
std::int64_t saturating_ms(double ms);
// a + b without overflow, held at the 64-bit limits.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);
std::int64_t saturating_sub(std::int64_t a, std::int64_t b);

// Strict RFC 3339 ("2023-11-14T22:13:20.5+01:00"); nothing for anything else.
std::optional<std::int64_t> parse_rfc3339(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC.
std::string format_rfc3339(std::int64_t ms);

// "HH:MM:SS" local time of day.
std::string clock_label(double ms, int offset_minutes);
// "Nov 14, 2023" in local time.
std::string date_label(double ms, int offset_minutes);
// "Nov 14" for a local time in milliseconds.
std::string month_day(std::int64_t local_ms);
// "HH:MM" or "HH:MM:SS" for a local time in milliseconds.
std::string hours_minutes(std::int64_t local_ms, bool with_seconds);

std::string format_ago(double elapsed_ms);
std::string format_span(double duration_ms);

}  // namespace core
