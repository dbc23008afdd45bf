/*
 * Converts between page numbers, RFC 3339 texts and integer milliseconds, and builds display texts
 * from them. Page values pass through a clamp first, which leaves room to add a local offset in
 * the label functions. Day and time-of-day arithmetic uses floored division so that times before
 * 1970 fall on the right day. The saturating functions instead keep the whole 64-bit range.
 */
#include "core/time.h"

#include <cmath>

#include "core/number_text.h"

namespace core {

namespace {

// The widest time a browser's Date holds (100,000,000 days either side of
// the epoch); anything further is clamped so arithmetic never overflows.
constexpr double kMaxPageMs = 8.64e15;

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The built-in % takes the sign of the dividend, whereas this stays in 0..b-1 for a positive b: -1
// modulo a day is 86399999, the last millisecond of the day before.
std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace

// The NaN test must come first, because fmin and fmax return their other argument for NaN, which
// would turn it into the upper limit.
std::int64_t whole_ms(double ms) {
    if (std::isnan(ms)) return 0;
    return static_cast<std::int64_t>(std::floor(std::fmax(-kMaxPageMs, std::fmin(kMaxPageMs, ms))));
}

std::int64_t nearest_ms(double ms) {
    if (std::isnan(ms)) return 0;
    return static_cast<std::int64_t>(std::round(std::fmax(-kMaxPageMs, std::fmin(kMaxPageMs, ms))));
}

std::int64_t saturating_ms(double ms) {
    if (std::isnan(ms)) return 0;
    const double r = std::round(ms);
    // 2^63 is exactly representable; anything at or past it is out of range.
    if (r >= 9223372036854775808.0) return INT64_MAX;
    // Strictly less, because -2^63 itself fits in 64 bits.
    if (r < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(r);
}

// A sum overflows only when both operands have the same sign, so the sign of b tells which limit
// was passed.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

// Subtracting a negative b can only overflow upwards, hence the reversed test.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT64_MAX : INT64_MIN;
    return out;
}

std::optional<std::int64_t> parse_rfc3339(std::string_view s) {
    const auto t = util::parse_rfc3339(s);
    if (!t) return std::nullopt;
    // Digits finer than a millisecond are cut, not rounded.
    return t->seconds * kMsPerSecond + t->nanos / 1'000'000;
}

std::string format_rfc3339(std::int64_t ms) {
    const std::int64_t seconds = floor_div(ms, kMsPerSecond);
    // Flooring the seconds keeps this in 0..999: -1 ms splits into second -1 and 999 ms.
    const auto millis = static_cast<std::int32_t>(ms - seconds * kMsPerSecond);
    return util::format_rfc3339({seconds, millis * 1'000'000}, util::Fraction::Milliseconds, "Z");
}

std::string hours_minutes(std::int64_t local_ms, bool with_seconds) {
    const std::int64_t in_day = floor_mod(local_ms, kMsPerDay);
    std::string out;
    append_padded(out, static_cast<std::uint64_t>(in_day / kMsPerHour), 2);
    out += ':';
    append_padded(out, static_cast<std::uint64_t>(in_day / kMsPerMinute % 60), 2);
    if (with_seconds) {
        out += ':';
        append_padded(out, static_cast<std::uint64_t>(in_day / kMsPerSecond % 60), 2);
    }
    return out;
}

std::string month_day(std::int64_t local_ms) {
    const CivilDate date = civil_from_days(floor_div(local_ms, kMsPerDay));
    return std::string(kMonthNames[date.month - 1]) + " " + std::to_string(date.day);
}

std::string clock_label(double ms, int offset_minutes) {
    return hours_minutes(whole_ms(ms) + offset_minutes * kMsPerMinute, true);
}

std::string date_label(double ms, int offset_minutes) {
    const std::int64_t local = whole_ms(ms) + offset_minutes * kMsPerMinute;
    const CivilDate date = civil_from_days(floor_div(local, kMsPerDay));
    return month_day(local) + ", " + std::to_string(date.year);
}

// Units are cut, not rounded, so 119999 ms reads "1m ago". Negative input, such as a time slightly
// in the future, gives "just now".
std::string format_ago(double elapsed_ms) {
    const std::int64_t ms = whole_ms(elapsed_ms);
    if (ms < kMsPerSecond) return "just now";
    if (ms < kMsPerMinute) return std::to_string(ms / kMsPerSecond) + "s ago";
    if (ms < kMsPerHour) return std::to_string(ms / kMsPerMinute) + "m ago";
    if (ms < kMsPerDay) return std::to_string(ms / kMsPerHour) + "h ago";
    return std::to_string(ms / kMsPerDay) + "d ago";
}

// Shows at most two units: 3900000 ms is "1h 05m" and 90000000 ms is "1d 1h". Minutes after hours
// are padded, hours after days are not. Negative input and NaN give "0s".
std::string format_span(double duration_ms) {
    const std::int64_t ms = whole_ms(duration_ms);
    if (ms < kMsPerMinute) return std::to_string(ms < 0 ? 0 : ms / kMsPerSecond) + "s";
    if (ms < kMsPerHour) return std::to_string(ms / kMsPerMinute) + "m";
    if (ms < kMsPerDay) {
        std::string out = std::to_string(ms / kMsPerHour) + "h ";
        append_padded(out, static_cast<std::uint64_t>(ms / kMsPerMinute % 60), 2);
        return out + "m";
    }
    return std::to_string(ms / kMsPerDay) + "d " + std::to_string(ms / kMsPerHour % 24) + "h";
}

}  // namespace core
