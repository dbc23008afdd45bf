// One line of the recorder's log as the log view shows it: its time, its
// level and its message, taken from the recorder's text layout
// ("2024/03/05 14:07:09 INF started") or from a JSON record.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace date {
class time_zone;
}

namespace logs {

struct LogLine {
    std::optional<std::string> t;      // RFC 3339 time, when the line carries one
    std::optional<std::string> level;  // "debug", "info", "warn" or "error"
    std::string text;

    bool operator==(const LogLine&) const = default;
    static constexpr std::string_view json_name = "LogLine";
    template <class Self, class V> static void json_fields(Self& self, V& v) {
        v("t", self.t);
        v("level", self.level);
        v("text", self.text);
    }
};

// The level for the recorder's three-letter tag ("INF" gives "info"), exact
// and case-sensitive; none for anything else.
std::optional<std::string> level_from_tag(std::string_view tag);

// A wall-clock time read in `zone` (null: UTC), as RFC 3339 with the local
// offset. A time named twice (clocks going back) is the earlier instant; a
// time that never happened (clocks going forward) is written without offset.
std::string format_log_time(std::chrono::local_seconds wall_clock, const date::time_zone* zone);

// `line` without its terminal colour sequences (ESC '[' up to the next ASCII letter).
std::string strip_terminal_codes(std::string_view line);

// One decoded line (valid UTF-8) as a LogLine; times are read in `zone`.
LogLine parse_log_line(std::string_view line, const date::time_zone* zone);
std::vector<LogLine> parse_log_lines(const std::vector<std::string>& lines, const date::time_zone* zone);

}  // namespace logs
