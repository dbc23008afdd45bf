/*
 * Turns one raw log line into time, level and text. parse_log_line strips the terminal codes, then
 * tries a JSON record, then the fixed-column text layout, and falls back to the whole stripped
 * line as text without time or level. Each attempt returns an empty optional when the line isn't
 * its kind, so a malformed line is still shown instead of being lost.
 */
#include "logs/log_line.h"

#include <date/tz.h>

#include <cstdio>
#include <exception>

#include "util/utf8.h"
#include "util/json.h"
#include "util/time.h"

namespace logs {
namespace {

constexpr char kEscape = '\x1b';
// "2024/03/05 14:07:09": the recorder's own date and time, then a space.
constexpr std::size_t kTimeLength = 19;
// The three-letter tag sits after the time's space and is followed by one separator.
constexpr std::size_t kTagStart = 20;
constexpr std::size_t kTagLength = 3;
// In "2024/03/05 14:07:09 INF started" the tag fills bytes 20 to 22, byte 23 is the separator and
// the text begins at byte 24.
constexpr std::size_t kTaggedTextStart = 24;

// A JSON log record; other keys are ignored.
struct JsonRecord {
    // Optional, so that a record with a null or absent field still decodes; parse_json_record then
    // insists on the message alone.
    std::optional<std::string> timestamp;
    std::optional<std::string> level;
    std::optional<std::string> message;
    static constexpr std::string_view json_name = "J";
    template <class Self, class V> static void json_fields(Self& self, V& v) {
        v("timestamp", self.timestamp);
        v("level", self.level);
        v("message", self.message);
    }
};

// The canonical, zero-padded "%Y/%m/%d %H:%M:%S" only.
std::optional<std::chrono::local_seconds> read_wall_clock(std::string_view s) {
    // The size is tested first, which makes the fixed indexes after it valid.
    if (s.size() != kTimeLength || s[4] != '/' || s[7] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!util::fixed_digits(s, 0, 4, y) || !util::fixed_digits(s, 5, 2, mo) || !util::fixed_digits(s, 8, 2, d) ||
        !util::fixed_digits(s, 11, 2, h) || !util::fixed_digits(s, 14, 2, mi) || !util::fixed_digits(s, 17, 2, se))
        return std::nullopt;
    // The month must be checked before days_in_month is asked about it. A leap second (60) is
    // refused too, and the line then stays plain text.
    if (mo < 1 || mo > 12 || d < 1 || d > util::days_in_month(y, mo) || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    // Seconds since 1970-01-01 on the local clock, with no zone applied yet: 14:07:09 adds 50829
    // to the day's start.
    return std::chrono::local_seconds(std::chrono::seconds(util::days_from_civil(y, mo, d) * util::kSecondsPerDay +
                                                           h * 3600LL + mi * 60LL + se));
}

std::string wall_clock_text(std::chrono::local_seconds t) { return util::date_time_text(t.time_since_epoch().count()); }

std::string offset_text(std::chrono::seconds offset) { return util::offset_text(offset.count()); }

std::optional<LogLine> parse_json_record(std::string_view text) {
    if (text.empty() || text.front() != '{') return std::nullopt;
    auto record = json::decode<JsonRecord>(text);
    if (!record || !record->message) return std::nullopt;
    // The record's own timestamp is passed on unchanged; the zone plays no part here.
    return LogLine{std::move(record->timestamp), record->level ? level_from_tag(*record->level) : std::nullopt,
                   std::move(*record->message)};
}

std::optional<LogLine> parse_text_layout(std::string_view text, const date::time_zone* zone) {
    // Longer than the time, its space, a tag and the tag's separator (23 bytes).
    if (text.size() < kTaggedTextStart || !util::is_char_boundary(text, kTimeLength) ||
        !util::is_char_boundary(text, kTaggedTextStart - 1))
        return std::nullopt;
    const auto wall_clock = read_wall_clock(text.substr(0, kTimeLength));
    if (!wall_clock || text[kTimeLength] != ' ') return std::nullopt;
    LogLine line{format_log_time(*wall_clock, zone), level_from_tag(text.substr(kTagStart, kTagLength)), {}};
    // An unknown tag may be the message's first word, so the text then starts at byte 20 and keeps
    // it. After a known tag, a byte 24 that falls inside a multi-byte character leaves the text
    // empty, since cutting there would give invalid UTF-8.
    if (!line.level)
        line.text = text.substr(kTagStart);
    else if (util::is_char_boundary(text, kTaggedTextStart))
        line.text = text.substr(kTaggedTextStart);
    return line;
}

}  // namespace

std::optional<std::string> level_from_tag(std::string_view tag) {
    if (tag == "DEB") return "debug";
    if (tag == "INF") return "info";
    if (tag == "WAR") return "warn";
    if (tag == "ERR") return "error";
    return std::nullopt;
}

std::string format_log_time(std::chrono::local_seconds wall_clock, const date::time_zone* zone) {
    if (!zone) return wall_clock_text(wall_clock) + "+00:00";
    const date::local_seconds local{wall_clock.time_since_epoch()};
    // The zone answers with one offset, with two (clocks went back) or with a gap (clocks went
    // forward).
    const date::local_info info = zone->get_info(local);
    switch (info.result) {
        case date::local_info::unique: return wall_clock_text(wall_clock) + offset_text(info.first.offset);
        case date::local_info::ambiguous: {
            // The larger offset names the earlier instant.
            const auto offset = std::max(info.first.offset, info.second.offset);
            // In Berlin 02:30 on 2024-10-27 is both +02:00 (00:30 UTC) and +01:00 (01:30 UTC); the
            // larger offset wins.
            return wall_clock_text(wall_clock) + offset_text(offset);
        }
        default: return wall_clock_text(wall_clock);
    }
}

std::string strip_terminal_codes(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == kEscape && i + 1 < line.size() && line[i + 1] == '[') {
            std::size_t end = i + 2;
            // For "\x1b[31mred" this stops at the 'm' at index 4, and copying resumes at index 5.
            while (end < line.size() && !((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= 'A' && line[end] <= 'Z')))
                ++end;
            if (end == line.size()) break;  // an unfinished sequence swallows the rest
            i = end + 1;
            continue;
        }
        out.push_back(line[i++]);
    }
    return out;
}

LogLine parse_log_line(std::string_view line, const date::time_zone* zone) {
    // Codes go first: a colour code at the start would hide the '{' and shift every fixed column.
    std::string text = strip_terminal_codes(line);
    if (auto record = parse_json_record(text)) return std::move(*record);
    if (auto laid_out = parse_text_layout(text, zone)) return std::move(*laid_out);
    return LogLine{std::nullopt, std::nullopt, std::move(text)};
}

std::vector<LogLine> parse_log_lines(const std::vector<std::string>& lines, const date::time_zone* zone) {
    std::vector<LogLine> out;
    out.reserve(lines.size());
    for (const auto& line : lines) out.push_back(parse_log_line(line, zone));
    return out;
}

}  // namespace logs
