// Addresses as typed: a host and port, or the sentence; an accepted host is
// always one the connection code can use as it stands.
#include <string_view>

#include "net/address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = net::parse_address({reinterpret_cast<const char*>(data), size});
    if (parsed) {
        for (char c : parsed->host)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
        if (parsed->host.empty() || parsed->port == 0) __builtin_trap();
    } else if (parsed.error().empty()) {
        __builtin_trap();
    }
    return 0;
}
