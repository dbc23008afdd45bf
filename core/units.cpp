#include "core/units.h"

#include <cmath>

#include "core/number_text.h"

namespace core {

namespace {

constexpr double kSecondsPerDay = 86400;

// The exact binary value rounded, halves to the even neighbour: the rounding
// these texts are defined by.
std::string fixed(double value, int decimals) { return fixed_decimals(value, decimals); }

}  // namespace

std::string format_bytes(double b) {
    if (!(b > 0) || std::isinf(b)) return "0 B";
    struct Unit {
        double size;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1e12, "TB"}, {1e9, "GB"}, {1e6, "MB"}, {1e3, "kB"}};
    for (const Unit& unit : kUnits) {
        if (b < unit.size) continue;
        const double v = b / unit.size;
        // The number of decimals is settled before rounding ("100.0 kB" for 99,950).
        const int decimals = v < 10 ? 2 : v < 100 ? 1 : 0;
        return fixed(v, decimals) + " " + unit.name;
    }
    return fixed(b, 0) + " B";
}

std::string format_bitrate(double b) {
    if (!(b >= 0)) b = 0;
    if (b < 1e6) return fixed(b / 1000, 0) + " kbps";
    return fixed(b / 1e6, 1) + " Mbps";
}

std::optional<double> days_left(double capacity, double used, double rate) {
    if (!(capacity > 0) || !(rate > 0)) return std::nullopt;
    const double days = std::floor(std::fmax(capacity - used, 0) / (rate * kSecondsPerDay));
    if (!std::isfinite(days)) return std::nullopt;
    return days;
}

}  // namespace core
