// The recorder service's unexpected stops as counted from the journal tool's
// output (one JSON object per line): any output gives a count, and never
// more than it has lines.
#include <algorithm>
#include <string_view>

#include "service/restart_count.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<std::uint32_t>(std::count(output.begin(), output.end(), '\n')) + 1;
    if (service::count_unexpected_stops(output) > lines) __builtin_trap();
    return 0;
}
