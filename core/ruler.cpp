/*
 * Turns a time window into evenly spaced ticks. Both ends are rounded to whole milliseconds, the
 * window's length picks one scale from the table, and the loop then steps in local time while
 * storing positions in UTC. An empty or backward window, or a limit of zero majors, yields no
 * ticks.
 */
#include "core/ruler.h"

#include "core/time.h"

namespace core {

namespace {

constexpr std::int64_t kSecond = kMsPerSecond;
constexpr std::int64_t kMinute = kMsPerMinute;
constexpr std::int64_t kHour = kMsPerHour;
constexpr std::int64_t kDay = kMsPerDay;

struct Scale {
    std::int64_t minor;
    std::int64_t major;
};

// From the finest to the coarsest; the first whose majors fit is used.
constexpr Scale kScales[] = {
    {kSecond, 10 * kSecond}, {5 * kSecond, 30 * kSecond}, {10 * kSecond, kMinute}, {kMinute, 5 * kMinute},
    {kMinute, 10 * kMinute}, {5 * kMinute, 30 * kMinute}, {10 * kMinute, kHour},   {30 * kMinute, 2 * kHour},
    {kHour, 6 * kHour},      {3 * kHour, 12 * kHour},     {6 * kHour, kDay},       {kDay, 7 * kDay},
};

}  // namespace

std::vector<Tick> ruler(double from_ms, double to_ms, std::uint32_t max_major, int offset_minutes) {
    const std::int64_t from = nearest_ms(from_ms);
    const std::int64_t to = nearest_ms(to_ms);
    std::vector<Tick> ticks;
    if (to - from <= 0 || max_major == 0) return ticks;
    // The coarsest scale stays when none fits, so a very long window can exceed max_major.
    Scale scale = kScales[std::size(kScales) - 1];
    for (const Scale& s : kScales) {
        // One hour with max_major 6 takes 10-minute majors, since 3600000 / 600000 = 6; seven
        // appear when both ends fall on a major.
        if ((to - from) / s.major <= static_cast<std::int64_t>(max_major)) {
            scale = s;
            break;
        }
    }
    const std::int64_t offset = static_cast<std::int64_t>(offset_minutes) * kMinute;
    // Multiples are counted in local time, so "midnight" and "every hour" are the viewer's.
    std::int64_t local = -floor_div(-(from + offset), scale.minor) * scale.minor;
    // The negated floor_div above rounds up, so no tick lies before `from`.
    for (; local - offset <= to; local += scale.minor) {
        Tick tick{local - offset, false, {}};
        // Seven-day majors count from local day zero, 1 January 1970, so they fall on Thursdays.
        if (local - floor_div(local, scale.major) * scale.major == 0) {
            tick.major = true;
            const bool midnight = local - floor_div(local, kDay) * kDay == 0;
            if (scale.major >= kDay || midnight)
                tick.label = month_day(local);
            else
                tick.label = hours_minutes(local, scale.major < kMinute);
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

}  // namespace core
