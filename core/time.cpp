#include "core/time.h"

#include <cmath>
#include <cstdio>

namespace core {

namespace {

// The widest time a browser's Date holds (100,000,000 days either side of
// the epoch); anything further is clamped so arithmetic never overflows.
constexpr double kMaxPageMs = 8.64e15;

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` decimal digits at `at`.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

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
    if (r < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(r);
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT64_MAX : INT64_MIN;
    return out;
}

std::optional<std::int64_t> parse_rfc3339(std::string_view s) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (s.size() < 20) return std::nullopt;
    if (!digits(s, 0, 4, year) || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' || !digits(s, 8, 2, day))
        return std::nullopt;
    if (s[10] != 'T' && s[10] != 't' && s[10] != ' ') return std::nullopt;
    if (!digits(s, 11, 2, hour) || s[13] != ':' || !digits(s, 14, 2, minute) || s[16] != ':' ||
        !digits(s, 17, 2, second))
        return std::nullopt;
    // A day past the end of its month would silently land in the next one.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    int millis = 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        const std::size_t first = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            if (at - first < 3) millis = millis * 10 + (s[at] - '0');
            ++at;
        }
        if (at == first) return std::nullopt;
        for (std::size_t n = at - first; n < 3; ++n) millis *= 10;
    }
    if (at >= s.size()) return std::nullopt;
    int offset_minutes = 0;
    if (s[at] == 'Z' || s[at] == 'z') {
        ++at;
    } else if (s[at] == '+' || s[at] == '-') {
        int oh = 0, om = 0;
        if (!digits(s, at + 1, 2, oh) || at + 3 >= s.size() || s[at + 3] != ':' || !digits(s, at + 4, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offset_minutes = (oh * 60 + om) * (s[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != s.size()) return std::nullopt;
    const std::int64_t days = days_from_civil(year, month, day);
    return days * kMsPerDay + hour * kMsPerHour + minute * kMsPerMinute + second * kMsPerSecond + millis -
           offset_minutes * kMsPerMinute;
}

std::string format_rfc3339(std::int64_t ms) {
    const std::int64_t days = floor_div(ms, kMsPerDay);
    const std::int64_t in_day = ms - days * kMsPerDay;
    const CivilDate date = civil_from_days(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<int>(in_day / kMsPerHour),
                  static_cast<int>(in_day / kMsPerMinute % 60), static_cast<int>(in_day / kMsPerSecond % 60),
                  static_cast<int>(in_day % 1000));
    return buf;
}

std::string hours_minutes(std::int64_t local_ms, bool with_seconds) {
    const std::int64_t in_day = floor_mod(local_ms, kMsPerDay);
    char buf[16];
    const int h = static_cast<int>(in_day / kMsPerHour);
    const int m = static_cast<int>(in_day / kMsPerMinute % 60);
    if (with_seconds)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, static_cast<int>(in_day / kMsPerSecond % 60));
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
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

std::string format_ago(double elapsed_ms) {
    const std::int64_t ms = whole_ms(elapsed_ms);
    if (ms < kMsPerSecond) return "just now";
    if (ms < kMsPerMinute) return std::to_string(ms / kMsPerSecond) + "s ago";
    if (ms < kMsPerHour) return std::to_string(ms / kMsPerMinute) + "m ago";
    if (ms < kMsPerDay) return std::to_string(ms / kMsPerHour) + "h ago";
    return std::to_string(ms / kMsPerDay) + "d ago";
}

std::string format_span(double duration_ms) {
    const std::int64_t ms = whole_ms(duration_ms);
    if (ms < kMsPerMinute) return std::to_string(ms < 0 ? 0 : ms / kMsPerSecond) + "s";
    if (ms < kMsPerHour) return std::to_string(ms / kMsPerMinute) + "m";
    if (ms < kMsPerDay) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lldh %02lldm", static_cast<long long>(ms / kMsPerHour),
                      static_cast<long long>(ms / kMsPerMinute % 60));
        return buf;
    }
    return std::to_string(ms / kMsPerDay) + "d " + std::to_string(ms / kMsPerHour % 24) + "h";
}

}  // namespace core
