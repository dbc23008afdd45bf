// Server dates, as a health check reads a server's clock.
#include <string_view>

#include "checks/rfc2822.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)checks::parse_rfc2822({reinterpret_cast<const char*>(data), size});
    return 0;
}
