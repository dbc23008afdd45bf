// Calendar arithmetic and RFC 3339 texts, shared by the manager and the
// console's core module. It reads no clock and knows no time zone: times
// are counts since 1970-01-01T00:00:00 (UTC, or a local wall clock where the
// caller says so), and nothing here throws.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util {

inline constexpr std::int64_t kSecondsPerDay = 86'400;
inline constexpr std::int32_t kNanosPerSecond = 1'000'000'000;

struct CivilDate {
    std::int64_t year;
    int month;  // 1..12
    int day;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

// a / b rounded towards minus infinity (b > 0).
std::int64_t floor_div(std::int64_t a, std::int64_t b);
bool is_leap_year(std::int64_t year);
int days_in_month(std::int64_t year, int month);
// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t year, int month, int day);
CivilDate civil_from_days(std::int64_t days);

// Exactly `count` decimal digits at `at`, read into `out`.
bool fixed_digits(std::string_view text, std::size_t at, std::size_t count, int& out);

// A UTC instant to the nanosecond. Whole seconds carry the range (every
// four-digit year and far beyond), so comparing two never overflows.
struct UtcInstant {
    std::int64_t seconds = 0;
    std::int32_t nanos = 0;  // 0..999,999,999
    auto operator<=>(const UtcInstant&) const = default;
};

// Which signs an offset may start with: some senders write the minus sign
// U+2212 where ASCII has '-'.
enum class OffsetSigns { Ascii, AsciiOrMinusSign };

// A strict RFC 3339 date-time: "YYYY-MM-DD", "T", "t" or a space,
// "HH:MM:SS" (a leap second 60 counts as the minute's last second and one
// more), an optional fraction of which the first nine digits count, then
// "Z", "z" or "+HH:MM"/"-HH:MM" under a day. Days must exist in their month.
std::optional<UtcInstant> parse_rfc3339(std::string_view text, OffsetSigns signs = OffsetSigns::Ascii);

// How many fraction digits a written time carries.
enum class Fraction {
    None,          // whole seconds
    Milliseconds,  // always three digits
    Shortest,      // none when whole, else the fewest of 3, 6 or 9 that hold it exactly
};

// "YYYY-MM-DDTHH:MM:SS" of a count of seconds since 1970-01-01T00:00:00.
std::string date_time_text(std::int64_t seconds);
// "+HH:MM" or "-HH:MM" of an offset east of UTC, in seconds (rounded towards zero to minutes).
std::string offset_text(std::int64_t offset_seconds);
// The instant written in UTC with `fraction` and then `utc_suffix` ("Z" or "+00:00").
std::string format_rfc3339(UtcInstant t, Fraction fraction, std::string_view utc_suffix);

}  // namespace util
