/*
 * Pins down which RFC 3339 texts are accepted, the milliseconds they stand for, and that written
 * texts read back to the same value.
 */
#include "core/time.h"

#include <gtest/gtest.h>

namespace {

// Lower-case letters and a space as separator are accepted, and a fraction beyond milliseconds is
// cut. Offsets need hours, a colon and minutes: 03:43:20+05:30 is 22:13:20 UTC on the day before.
// A missing zone, a bare decimal point or a trailing space rejects the whole text.
TEST(Rfc3339, ReadsOnlyTheStrictForm) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ms;
    };
    const Case cases[] = {
        {"2023-11-14T22:13:20Z", 1700000000000},
        {"2023-11-14t22:13:20z", 1700000000000},
        {"2023-11-14 22:13:20Z", 1700000000000},
        {"2023-11-14T22:13:20.1Z", 1700000000100},
        {"2023-11-14T22:13:20.123456Z", 1700000000123},
        {"2023-11-15T03:43:20+05:30", 1700000000000},
        {"2023-11-14T17:13:20.5-05:00", 1700000000500},
        {"2016-12-31T23:59:60Z", 1483228800000},  // a leap second lands on the next minute
        {"1969-12-31T23:59:59.999Z", -1},
        {"2024-02-29T00:00:00Z", 1709164800000},
        {"2023-02-29T00:00:00Z", std::nullopt},  // not a day of that month
        {"2023-04-31T00:00:00Z", std::nullopt},
        {"2023-13-01T00:00:00Z", std::nullopt},
        {"2023-00-01T00:00:00Z", std::nullopt},
        {"2023-11-14T24:00:00Z", std::nullopt},
        {"2023-11-14T22:60:00Z", std::nullopt},
        {"2023-11-14T22:13:61Z", std::nullopt},
        {"2023-11-14T22:13:20.Z", std::nullopt},
        {"2023-11-14T22:13:20", std::nullopt},
        {"2023-11-14T22:13:20+0100", std::nullopt},
        {"2023-11-14T22:13:20+01", std::nullopt},
        {"2023-11-14T22:13:20Z ", std::nullopt},
        {"2023-11-14X22:13:20Z", std::nullopt},
        {"23-11-14T22:13:20Z", std::nullopt},
        {"2023-11-14", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(core::parse_rfc3339(c.text), c.ms) << c.text;
}

TEST(Rfc3339, WritesWhatItReads) {
    // The negative value is 1969-12-30T23:59:59.999Z, one millisecond before a midnight, where
    // truncating division would pick the wrong second. The last value is the final millisecond of
    // year 9999, the largest that a four-digit year can hold.
    for (std::int64_t ms : {0LL, 1700000000123LL, -86400001LL, 253402300799999LL}) {
        const std::string text = core::format_rfc3339(ms);
        EXPECT_EQ(core::parse_rfc3339(text), ms) << text;
    }
    EXPECT_EQ(core::format_rfc3339(0), "1970-01-01T00:00:00.000Z");
}

}  // namespace
