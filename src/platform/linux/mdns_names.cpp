#include <arpa/inet.h>

#include "platform/mdns.h"

namespace platform {

IpAddress IpAddress::v4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    IpAddress out;
    out.family = Family::V4;
    out.bytes[0] = a;
    out.bytes[1] = b;
    out.bytes[2] = c;
    out.bytes[3] = d;
    return out;
}

IpAddress IpAddress::v6(const std::array<std::uint8_t, 16>& bytes) {
    IpAddress out;
    out.family = Family::V6;
    out.bytes = bytes;
    return out;
}

std::string IpAddress::text() const {
    // The C library writes the canonical forms: lower case, the first
    // longest run of two or more zero groups shortened, no zone.
    char buf[INET6_ADDRSTRLEN] = {};
    const int af = family == Family::V4 ? AF_INET : AF_INET6;
    if (inet_ntop(af, bytes.data(), buf, sizeof buf) == nullptr) return {};
    return buf;
}

std::string service_full_name(std::string_view instance, std::string_view type, std::string_view domain) {
    std::string out;
    out.reserve(instance.size() + type.size() + domain.size() + 4);
    for (char c : instance) {
        if (c == '.' || c == '\\') out += '\\';
        out += c;
    }
    out += '.';
    out += type;
    out += '.';
    out += domain;
    if (out.back() != '.') out += '.';
    return out;
}

}  // namespace platform
