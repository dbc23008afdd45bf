// Lines of the recorder's log, in UTC and in a zone with daylight saving.
#include <date/tz.h>

#include <string>

#include "logs/log_line.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const date::time_zone* berlin = date::locate_zone("Europe/Berlin");
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (!util::is_valid_utf8(line)) return 0;  // the reader decodes before it parses
    for (const date::time_zone* zone : {static_cast<const date::time_zone*>(nullptr), berlin}) {
        const logs::LogLine parsed = logs::parse_log_line(line, zone);
        if (parsed.level && *parsed.level != "debug" && *parsed.level != "info" && *parsed.level != "warn" &&
            *parsed.level != "error")
            __builtin_trap();
    }
    (void)logs::strip_terminal_codes(line);
    return 0;
}
