/*
 * Converts between dates and day counts, and reads and writes RFC 3339 times on top of that.
 * Parsing checks the fields from left to right, turns the date into days with days_from_civil,
 * adds the time of day and subtracts the offset. Writing goes the other way: floor_div splits a
 * count of seconds into days and a time of day, and civil_from_days gives the date. Both
 * directions count years from March and share the constant 719468, so they stay exact inverses. No
 * state is kept between calls.
 */
#include "util/time.h"

#include <cstdint>

namespace util {

namespace {

constexpr std::int64_t kSecondsPerHour = 3'600;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

// `v` in decimal with zeros in front up to `width` characters, a minus sign
// counted among them, as printf's "%0*lld" (the core module has no printf).
void append_padded(std::string& out, std::int64_t v, int width) {
    // A 64-bit value has at most 20 decimal digits, so they fit. They are collected last digit
    // first and copied out backwards.
    char reversed[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the smallest 64-bit value defined, whose positive
    // counterpart doesn't fit in a signed one.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // The body runs at least once, so zero still gives one digit.
    do {
        reversed[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    // The sign uses up one place of the width: -5 at width 4 becomes "-005".
    if (v < 0) {
        out += '-';
        --width;
    }
    if (width > n) out.append(static_cast<std::size_t>(width - n), '0');
    while (n > 0) out += reversed[--n];
}

// The sign of an offset at `at` and its length in bytes; 0 when there is none.
int offset_sign(std::string_view s, std::size_t at, OffsetSigns signs, std::size_t& length) {
    length = 1;
    if (at < s.size() && s[at] == '+') return 1;
    if (at < s.size() && s[at] == '-') return -1;
    // substr throws when `at` is past the end. parse_rfc3339 passes at most s.size(), which gives
    // an empty view and no match.
    if (signs == OffsetSigns::AsciiOrMinusSign && s.substr(at, kMinusSign.size()) == kMinusSign) {
        length = kMinusSign.size();
        return -1;
    }
    return 0;
}

}  // namespace

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates towards zero, so an inexact quotient of mixed signs is one too high: -1 /
    // 86400 gives 0 and is corrected to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool is_leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

// H. Hinnant's algorithms over 400-year eras.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // January and February count to the year before. A leap day is then the last day of its year
    // and shifts no later month.
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March is 0 and 1 January is (153 * 10 + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing, so an era's last day stays in year 399:
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool fixed_digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
    // Testing `at` first keeps the subtraction from wrapping around. On a later failure `out` may
    // already hold some of the digits.
    if (at > s.size() || count > s.size() - at) return false;
    out = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

std::optional<UtcInstant> parse_rfc3339(std::string_view s, OffsetSigns signs) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The size test comes before the separators are indexed, and it also covers s[10] below.
    if (!fixed_digits(s, 0, 4, year) || s.size() < 11 || s[4] != '-' || !fixed_digits(s, 5, 2, month) ||
        s[7] != '-' || !fixed_digits(s, 8, 2, day))
        return std::nullopt;
    // A day past the end of its month would silently land in the next one.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    if (s[10] != 'T' && s[10] != 't' && s[10] != ' ') return std::nullopt;
    // At least 20 bytes are needed, so s[19] can be read below and a time without an offset is
    // refused.
    if (!fixed_digits(s, 11, 2, hour) || s.size() < 20 || s[13] != ':' || !fixed_digits(s, 14, 2, minute) ||
        s[16] != ':' || !fixed_digits(s, 17, 2, second))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    std::int32_t nanos = 0;
    if (s[at] == '.') {
        const std::size_t first = ++at;
        // Digits after the ninth are passed over without rounding.
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
            if (at - first < 9) nanos = nanos * 10 + (s[at] - '0');
        if (at == first) return std::nullopt;
        // Scales a short fraction to nanoseconds: ".5" reads 5 and becomes 500,000,000.
        for (std::size_t n = at - first; n < 9; ++n) nanos *= 10;
    }
    std::int64_t offset = 0;
    std::size_t sign_length = 0;
    if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
        ++at;
    } else if (const int sign = offset_sign(s, at, signs, sign_length); sign != 0) {
        at += sign_length;
        int oh = 0, om = 0;
        if (!fixed_digits(s, at, 2, oh) || at + 2 >= s.size() || s[at + 2] != ':' || !fixed_digits(s, at + 3, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offset = sign * (oh * kSecondsPerHour + om * kSecondsPerMinute);
        at += 5;
    } else {
        return std::nullopt;
    }
    // Text after the offset makes the whole input invalid.
    if (at != s.size()) return std::nullopt;
    const std::int64_t local = days_from_civil(year, month, day) * kSecondsPerDay + hour * kSecondsPerHour +
                               minute * kSecondsPerMinute + second;
    // The offset is what local time is ahead of UTC, so 12:00:00+02:00 becomes 10:00:00 UTC.
    return UtcInstant{local - offset, nanos};
}

std::string date_time_text(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, kSecondsPerDay);
    // Never negative, because the days were rounded down: -1 second is day -1 and second 86399,
    // written 1969-12-31T23:59:59.
    const std::int64_t in_day = seconds - days * kSecondsPerDay;
    const CivilDate date = civil_from_days(days);
    std::string out;
    append_padded(out, date.year, 4);
    out += '-';
    append_padded(out, date.month, 2);
    out += '-';
    append_padded(out, date.day, 2);
    out += 'T';
    append_padded(out, in_day / kSecondsPerHour, 2);
    out += ':';
    append_padded(out, in_day / kSecondsPerMinute % 60, 2);
    out += ':';
    append_padded(out, in_day % 60, 2);
    return out;
}

std::string offset_text(std::int64_t offset_seconds) {
    const char sign = offset_seconds < 0 ? '-' : '+';
    // The sign is already taken, so the parts come from the magnitude: -19800 gives 330 minutes
    // and "-05:30".
    const std::int64_t minutes = (offset_seconds < 0 ? -offset_seconds : offset_seconds) / kSecondsPerMinute;
    std::string out(1, sign);
    append_padded(out, minutes / 60, 2);
    out += ':';
    append_padded(out, minutes % 60, 2);
    return out;
}

std::string format_rfc3339(UtcInstant t, Fraction fraction, std::string_view utc_suffix) {
    std::string out = date_time_text(t.seconds);
    if (fraction == Fraction::Milliseconds || (fraction == Fraction::Shortest && t.nanos != 0)) {
        std::string digits;
        // Leading zeros matter here: 5,000,000 ns is "005000000", which Shortest cuts to "005".
        append_padded(digits, t.nanos, 9);
        std::string_view kept = std::string_view(digits).substr(0, 9);
        // Milliseconds are cut, not rounded, so .999999999 becomes .999 and never carries into the
        // seconds already written.
        if (fraction == Fraction::Milliseconds)
            kept = kept.substr(0, 3);
        else
            while (kept.size() > 3 && kept.substr(kept.size() - 3) == "000") kept.remove_suffix(3);
        out += '.';
        out += kept;
    }
    out += utc_suffix;
    return out;
}

}  // namespace util
