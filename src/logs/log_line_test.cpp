/*
 * Pins down how a log line is split into time, level and text, mostly through one table run in the
 * Berlin zone, whose clock changes supply the repeated and the skipped hour. Two smaller tests
 * cover other zones and the exact match of level tags.
 */
#include "logs/log_line.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "util/utf8.h"

namespace {

using logs::LogLine;

// locate_zone throws when the time zone database lacks the name, so these tests need one that has
// it.
const date::time_zone* berlin() { return date::locate_zone("Europe/Berlin"); }

struct LineCase {
    const char* what;
    std::string line;
    LogLine expected;
};

// Expected lines are compared whole, so a row also proves which fields stay empty. Rows that
// expect no time, no level and the input unchanged show a line refused by both the JSON and the
// text layout.
TEST(LogLineParsing, ReadsTheRecordersLayoutsAndLeavesTheRestAsText) {
    const std::optional<std::string> none;
    // In the row with "INF\xC3\xA9x" the two-byte character starts at byte 23, where the separator
    // belongs, so byte 24 is its second half and the text comes out empty. The 23-byte row ends
    // right after its tag and is one byte short of the layout. "level":"info" gives no level
    // because a JSON level goes through the same three-letter tags as the text layout.
    const std::vector<LineCase> cases = {
        {"tagged winter line", "2024/03/05 14:07:09 INF started", {"2024-03-05T14:07:09+01:00", "info", "started"}},
        {"summer offset", "2024/07/01 08:00:00 WAR disk slow", {"2024-07-01T08:00:00+02:00", "warn", "disk slow"}},
        {"repeated hour is the earlier instant", "2024/10/27 02:30:00 ERR twice",
         {"2024-10-27T02:30:00+02:00", "error", "twice"}},
        {"skipped hour has no offset", "2024/03/31 02:30:00 DEB never", {"2024-03-31T02:30:00", "debug", "never"}},
        {"unknown tag keeps it in the text", "2024/03/05 14:07:09 XYZ started",
         {"2024-03-05T14:07:09+01:00", none, "XYZ started"}},
        {"lower-case tag is no tag", "2024/03/05 14:07:09 inf started",
         {"2024-03-05T14:07:09+01:00", none, "inf started"}},
        {"any separator after the tag", "2024/03/05 14:07:09 INF|x", {"2024-03-05T14:07:09+01:00", "info", "x"}},
        {"tag then one space only", "2024/03/05 14:07:09 INF ", {"2024-03-05T14:07:09+01:00", "info", ""}},
        {"text starting inside a character", "2024/03/05 14:07:09 INF\xC3\xA9x",
         {"2024-03-05T14:07:09+01:00", "info", ""}},
        {"23 bytes are too short", "2024/03/05 14:07:09 INF", {none, none, "2024/03/05 14:07:09 INF"}},
        {"a date that doesn't exist", "2024/02/30 14:07:09 INF started", {none, none, "2024/02/30 14:07:09 INF started"}},
        {"no space after the time", "2024/03/05 14:07:09xINF started", {none, none, "2024/03/05 14:07:09xINF started"}},
        {"colour codes are removed first", "\x1b[31m2024/03/05 14:07:09 ERR \x1b[1mred\x1b[0m",
         {"2024-03-05T14:07:09+01:00", "error", "red"}},
        {"an unfinished code drops the rest", "plain\x1b[31", {none, none, "plain"}},
        {"a lone ESC stays", "a\x1b" "b", {none, none, "a\x1b" "b"}},
        {"only codes leave empty text", "\x1b[0m", {none, none, ""}},
        {"JSON record", R"({"timestamp":"2024-03-05T13:07:09Z","level":"INF","message":"hi","extra":1})",
         {"2024-03-05T13:07:09Z", "info", "hi"}},
        {"JSON level word is no tag", R"({"level":"info","message":"hi"})", {none, none, "hi"}},
        {"JSON null fields", R"({"timestamp":null,"level":null,"message":"hi"})", {none, none, "hi"}},
        {"JSON without message", R"({"timestamp":"x","level":"ERR"})", {none, none, R"({"timestamp":"x","level":"ERR"})"}},
        {"JSON null message", R"({"message":null})", {none, none, R"({"message":null})"}},
        {"JSON with text after it", R"({"message":"a"} tail)", {none, none, R"({"message":"a"} tail)"}},
        {"JSON with white space after it", "{\"message\":\"a\"}  \t", {none, none, "a"}},
        {"JSON repeated key", R"({"message":"a","message":"b"})", {none, none, R"({"message":"a","message":"b"})"}},
        {"JSON field of another type", R"({"message":5})", {none, none, R"({"message":5})"}},
    };
    for (const auto& c : cases) EXPECT_EQ(logs::parse_log_line(c.line, berlin()), c.expected) << c.what;
}

// UTC is written "+00:00", not "Z", whether the zone is null or Etc/UTC. St. John's covers an
// offset that is negative and not a whole hour.
TEST(LogLineParsing, LogTimesWithoutAZoneAreUtc) {
    EXPECT_EQ(logs::parse_log_line("2024/03/05 14:07:09 INF x", nullptr).t, "2024-03-05T14:07:09+00:00");
    EXPECT_EQ(logs::parse_log_line("2024/03/05 14:07:09 INF x", date::locate_zone("Etc/UTC")).t,
              "2024-03-05T14:07:09+00:00");
    EXPECT_EQ(logs::parse_log_line("2024/03/05 14:07:09 INF x", date::locate_zone("America/St_Johns")).t,
              "2024-03-05T14:07:09-03:30");
}

// "WARN" begins with a known tag but is refused, since the whole string is compared.
TEST(LogLineParsing, LevelTagsAreExact) {
    EXPECT_EQ(logs::level_from_tag("DEB"), "debug");
    EXPECT_EQ(logs::level_from_tag("WAR"), "warn");
    EXPECT_EQ(logs::level_from_tag("WARN"), std::nullopt);
    EXPECT_EQ(logs::level_from_tag("err"), std::nullopt);
}

}  // namespace
