/*
 * Turns a mail or HTTP date into a UTC instant in one pass from left to right. parse_rfc2822
 * drives a Reader whose reading calls consume the text they recognise, so the order of the calls
 * is the grammar: optional weekday, day, month, year, time, zone, end. Names are matched in lower
 * case against tables, and for weekdays and months the position in the table serves as the number.
 * A part that doesn't fit makes the result none. The calendar checks and the zone shift come last,
 * once the whole text has been read.
 */
#include "checks/rfc2822.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace checks {

namespace {

using namespace std::chrono;

// Sunday must stay first: the index is compared with c_encoding(), which counts Sunday as 0.
constexpr std::array<std::string_view, 7> kWeekdays = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

struct Zone {
    std::string_view name;
    int hours;
};
// The North American names old mail still carries; "UT" and "GMT" are UTC.
constexpr Zone kZones[] = {{"ut", 0},   {"gmt", 0},  {"est", -5}, {"edt", -4}, {"cst", -6},
                           {"cdt", -5}, {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};

// Holds a view, not a copy, so the text must outlive it. Words and numbers end where the kind of
// character changes, so "1Jul2025" reads like "1 Jul 2025".
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    void skip_blanks() {
        while (!s_.empty() && (s_.front() == ' ' || s_.front() == '\t' || s_.front() == '\r' || s_.front() == '\n'))
            s_.remove_prefix(1);
    }
    bool eat(char c) {
        skip_blanks();
        if (s_.empty() || s_.front() != c) return false;
        s_.remove_prefix(1);
        return true;
    }
    // Letters, lower-cased.
    std::string word() {
        skip_blanks();
        std::string w;
        while (!s_.empty() && std::isalpha(static_cast<unsigned char>(s_.front()))) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(s_.front())));
            s_.remove_prefix(1);
        }
        return w;
    }
    // Digits, at most `most`; none read gives none.
    std::optional<int> number(std::size_t most, std::size_t* count = nullptr) {
        skip_blanks();
        std::size_t n = 0;
        int value = 0;
        // The cap leaves further digits for the next read and keeps value far from overflow, as
        // the callers ask for 2 or 4 digits.
        while (n < s_.size() && n < most && std::isdigit(static_cast<unsigned char>(s_[n])))
            value = value * 10 + (s_[n++] - '0');
        if (n == 0) return std::nullopt;
        s_.remove_prefix(n);
        if (count) *count = n;
        return value;
    }
    bool peek_alpha() {
        skip_blanks();
        return !s_.empty() && std::isalpha(static_cast<unsigned char>(s_.front()));
    }
    bool peek_sign() {
        skip_blanks();
        return !s_.empty() && (s_.front() == '+' || s_.front() == '-');
    }
    char take() {
        // Needs at least one character left; zone_offset calls it only after peek_sign has seen
        // one.
        char c = s_.front();
        s_.remove_prefix(1);
        return c;
    }
    // Whatever is left may only be blanks and one comment.
    bool at_end() {
        skip_blanks();
        if (!s_.empty() && s_.front() == '(') {
            // Stops at the first closing bracket, so "(CEST)" passes while a nested comment leaves
            // text over and is refused.
            const auto close = s_.find(')');
            if (close == std::string_view::npos) return false;
            s_.remove_prefix(close + 1);
            skip_blanks();
        }
        return s_.empty();
    }
    bool digits_follow() const { return s_.size() >= 4 && std::isdigit(static_cast<unsigned char>(s_[0])); }

private:
    std::string_view s_;
};

template <std::size_t N>
std::optional<int> index_of(const std::array<std::string_view, N>& names, const std::string& w) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == w) return static_cast<int>(i);
    return std::nullopt;
}

// Offset from UTC in minutes, or none.
std::optional<int> zone_offset(Reader& r) {
    if (r.peek_sign()) {
        const bool minus = r.take() == '-';
        std::size_t count = 0;
        auto hhmm = r.number(4, &count);
        // "+0530" gives 5 * 60 + 30 = 330 minutes; "+530" has too few digits and "+0575" too many
        // minutes.
        if (!hhmm || count != 4 || *hhmm % 100 > 59) return std::nullopt;
        const int minutes = *hhmm / 100 * 60 + *hhmm % 100;
        return minus ? -minutes : minutes;
    }
    const std::string name = r.word();
    for (const auto& z : kZones)
        if (z.name == name) return z.hours * 60;
    // Single military letters carried no reliable meaning and count as UTC.
    if (name.size() == 1 && name != "j") return 0;
    return std::nullopt;
}

}  // namespace

std::optional<sys_seconds> parse_rfc2822(std::string_view text) {
    Reader r(text);
    std::optional<int> weekday;
    if (r.peek_alpha()) {
        weekday = index_of(kWeekdays, r.word());
        if (!weekday || !r.eat(',')) return std::nullopt;
    }
    const auto day = r.number(2);
    const auto month = index_of(kMonths, r.word());
    std::size_t year_digits = 0;
    auto year = r.number(4, &year_digits);
    if (!day || !month || !year || year_digits < 2) return std::nullopt;
    // Old mail wrote two or three digits: 50..99 and three digits count from 1900.
    if (year_digits == 2) *year += *year < 50 ? 2000 : 1900;
    // The digit count decides, not the value: "99" becomes 1999 and "125" becomes 2025, while
    // "0099" stays year 99.
    if (year_digits == 3) *year += 1900;

    const auto hour = r.number(2);
    if (!hour || !r.eat(':')) return std::nullopt;
    const auto minute = r.number(2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (r.eat(':')) {
        auto s = r.number(2);
        if (!s) return std::nullopt;
        second = *s;
    }
    // Second 60 admits a leap second; the sum at the end carries 23:59:60 into 00:00:00 of the
    // next day.
    if (*hour > 23 || *minute > 59 || second > 60) return std::nullopt;
    const auto offset = zone_offset(r);
    if (!offset || !r.at_end()) return std::nullopt;

    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month + 1)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // The conversion to sys_days would roll 31 April over to 1 May, so such a date has to stop
    // here.
    if (!date.ok()) return std::nullopt;
    const sys_days days{date};
    // The weekday belongs to the date as written, before the zone shift: "Wed, 02 Jul 2025 00:30
    // +0200" passes although it is still Tuesday in UTC.
    if (weekday && year_month_weekday(days).weekday().c_encoding() != static_cast<unsigned>(*weekday))
        return std::nullopt;
    // Local time is ahead of UTC by the offset, so it is subtracted: 12:52 +0200 less 120 minutes
    // is 10:52 UTC.
    return days + hours(*hour) + minutes(*minute) + seconds(second) - minutes(*offset);
}

}  // namespace checks
