// What a user typed as a recorder's address, turned into a host and port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace net {

// The port a recorder serves HTTPS on unless it was set up otherwise.
inline constexpr std::uint16_t kDefaultRecorderPort = 9997;

struct Address {
    std::string host;
    std::uint16_t port = kDefaultRecorderPort;
    bool operator==(const Address&) const = default;
};

// Accepts an IP address or host name with an optional port, as typed or
// copied from a browser: surrounding white space, an "https://" or
// "http://" prefix and anything from the first '/', '?' or '#' on are
// dropped. Every recorder is reached over HTTPS whatever scheme was typed.
util::Result<Address> parse_address(std::string_view typed);

}  // namespace net
