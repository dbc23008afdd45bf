#include "util/local_zone.h"

#include <date/tz.h>

#include <cstdlib>
#include <exception>
#include <string_view>

namespace util {

namespace {

constexpr std::string_view kZoneFolder = "/usr/share/zoneinfo/";

}  // namespace

const date::time_zone* local_time_zone() {
    // The time zone database throws when a zone can't be read; times are
    // then shown as UTC rather than failing the page.
    try {
        const char* tz = std::getenv("TZ");
        if (tz == nullptr) return date::current_zone();
        std::string_view name = tz;
        if (name.starts_with(':')) name.remove_prefix(1);
        if (name.starts_with(kZoneFolder)) name.remove_prefix(kZoneFolder.size());
        if (name.empty()) return nullptr;
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace util
