// The process's time zone follows TZ as the C library reads it.
#include "util/local_zone.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "commands/care_commands.h"

namespace {

// Sets TZ for one test and puts back what was there.
class ZoneFromEnvironment : public testing::Test {
protected:
    ZoneFromEnvironment() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    ~ZoneFromEnvironment() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
    }
    std::optional<std::string> saved_;
};

TEST_F(ZoneFromEnvironment, NamesPathsEmptyAndUnknown) {
    struct Case {
        const char* tz;
        const char* zone;  // null: UTC
    };
    const Case cases[] = {
        {"Asia/Tokyo", "Asia/Tokyo"},
        {":America/New_York", "America/New_York"},
        {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
        {"", nullptr},
        {"Nowhere/Special", nullptr},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        const date::time_zone* zone = util::local_time_zone();
        if (c.zone)
            EXPECT_TRUE(zone && zone->name() == c.zone) << c.tz;
        else
            EXPECT_EQ(zone, nullptr) << c.tz;
    }
}

TEST_F(ZoneFromEnvironment, DiagnosticsFileIsNamedInTheProcesssZone) {
    // 2026-03-03T08:05:59Z is 17:05 in Tokyo; the C library agrees.
    const std::time_t t = 1772525159;
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 17);
    EXPECT_EQ(commands::diagnostics_file_name(std::chrono::system_clock::from_time_t(t)),
              "torvena-diagnostics-2026-03-03-1705.zip");
}

}  // namespace
