#include "checks/format_size.h"

#include <cstdio>

namespace checks {

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr std::uint64_t kMiB = 1024 * 1024;
// From this many GiB on, sizes read better in TB.
constexpr double kTerabyteFrom = 1000.0;
// Below this many GiB a decimal still says something.
constexpr double kWholeGigabytesFrom = 10.0;

}  // namespace

std::string fixed_decimals(double value, int decimals) {
    // The C library rounds the exact binary value in the default rounding
    // mode, which sends a half to the even neighbour.
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", decimals, value);
    return out;
}

std::string format_size(std::uint64_t bytes) {
    const double g = static_cast<double>(bytes) / kGiB;
    if (g >= kTerabyteFrom) return fixed_decimals(g / 1024.0, 1) + " TB";
    if (g >= kWholeGigabytesFrom) return fixed_decimals(g, 0) + " GB";
    if (g >= 1.0) return fixed_decimals(g, 1) + " GB";
    return std::to_string(bytes / kMiB) + " MB";
}

}  // namespace checks
