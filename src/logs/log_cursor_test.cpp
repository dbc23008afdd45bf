/*
 * Checks the cursor's text form in both directions, the file identity that goes into it, and how a
 * log setting is split into folder and name. The cases are tables or literal pairs of input and
 * expected value, and touch no file on disk.
 */
#include "logs/log_cursor.h"

#include <gtest/gtest.h>

#include "logs/log_file.h"

namespace {

using logs::LogCursor;

TEST(LogCursor, ReadsOnlyItsOwnForm) {
    // The two twenty-digit offsets sit on either side of the 64-bit limit: the largest value
    // parses, and one more overflows from_chars and gives no cursor. "01" fails because the
    // version is compared as text, not as a number.
    const std::vector<std::pair<std::string, std::optional<LogCursor>>> cases = {
        {"1:abc-1:42", LogCursor{"abc-1", 42}},
        {"1:abc-1:+42", LogCursor{"abc-1", 42}},
        {"1:abc-1:42:later:fields", LogCursor{"abc-1", 42}},
        {"1:-:0", LogCursor{"-", 0}},
        {"1:x:18446744073709551615", LogCursor{"x", 18446744073709551615ull}},
        {"1:x:18446744073709551616", std::nullopt},
        {"2:x:5", std::nullopt},
        {"1:x", std::nullopt},
        {"1:x:", std::nullopt},
        {"1:x:+", std::nullopt},
        {"1:x:5y", std::nullopt},
        {"1:x:-5", std::nullopt},
        {"1:x: 5", std::nullopt},
        {"01:x:5", std::nullopt},
        {"", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(logs::parse_log_cursor(text), expected) << text;
}

TEST(LogCursor, WritesVersionIdentityAndOffset) {
    EXPECT_EQ(logs::format_log_cursor({"1a-2b", 1234}), "1:1a-2b:1234");
    EXPECT_EQ(logs::parse_log_cursor(logs::format_log_cursor({"1a-2b", 1234})), (LogCursor{"1a-2b", 1234}));
}

TEST(LogCursor, FileIdentityIsHexWithoutColons) {
    // The inode's high half is 1 and its low half 27ab, padded to 000027ab.
    EXPECT_EQ(logs::file_identity(0x1a2b3c4d, (1ull << 32) | 0x27ab), "1a2b3c4d-1000027ab");
    EXPECT_EQ(logs::file_identity(0, 5), "0-000000005");
    EXPECT_EQ(logs::file_identity(~0ull, ~0ull), "ffffffffffffffff-ffffffffffffffff");
    EXPECT_EQ(logs::file_identity(0x803, 0x1234, 0x17a2b3c4d5e6f708), "803-000001234-17a2b3c4d5e6f708");
}

TEST(LogFileLocation, TakesFolderAndNameFromTheSetting) {
    struct Case {
        std::string setting;
        logs::LogFile expected;
    };
    // A trailing separator adds no component, so "/srv/logs/" names the file "logs" in "/srv".
    const std::vector<Case> cases = {
        {"/var/lib/torvena/torvena.log", {"/var/lib/torvena", "torvena.log"}},
        {"/srv/logs/nvr.txt", {"/srv/logs", "nvr.txt"}},
        {"/srv/logs/", {"/srv", "logs"}},
        {"/srv/logs/..", {"/srv/logs", "torvena.log"}},
        {"/", {"/data", "torvena.log"}},
        {"nvr.log", {"", "nvr.log"}},
        {"/srv/\xFF.log", {"/srv", "\xEF\xBF\xBD.log"}},
    };
    for (const auto& c : cases) EXPECT_EQ(logs::locate_log_file(c.setting, "/data"), c.expected) << c.setting;
}

}  // namespace
