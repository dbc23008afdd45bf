/*
 * Turns a typed recorder address into a host and port. parse_address narrows a view of the trimmed
 * input step by step: scheme prefixes go first, then everything from the path on, and what is left
 * is split into host and port. Checks on the port and the host come last, and a refusal quotes the
 * trimmed input.
 */
#include "net/address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <optional>

#include "util/utf8.h"

namespace net {

namespace {

// The prefix must be given in lower case, as only the typed text is lowered. On a mismatch the
// text stays as it was.
bool drop_prefix(std::string_view& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    s.remove_prefix(prefix.size());
    return true;
}

bool is_ipv6(std::string_view s) {
    in6_addr out;
    // inet_pton needs a NUL-terminated string, which a view doesn't promise.
    return inet_pton(AF_INET6, std::string(s).c_str(), &out) == 1;
}

// Decimal, an optional '+', leading zeros allowed; 0 when it is not a port number.
std::optional<std::uint32_t> read_port(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checking after each digit keeps the value at 655359 or less, so a long run of digits
        // can't overflow it.
        if (value > 65535) return std::nullopt;
    }
    return value;
}

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool is_host_name(std::string_view host) {
    // An empty host passes this test too, so the caller checks for one first. IPv4 addresses are
    // accepted here, as digits and dots.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

}  // namespace

util::Result<Address> parse_address(std::string_view typed) {
    const std::string_view input = util::trim_unicode_white_space(typed);
    std::string_view rest = input;
    drop_prefix(rest, "https://");
    drop_prefix(rest, "http://");
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.empty()) return util::fail("Type the recorder's address, for example 192.168.1.20.");

    const auto not_understood = [&] {
        return util::fail("\"" + std::string(input) + "\" isn't an address the manager understands.");
    };
    // The system's address check stops at a NUL, so "fe80::1" followed by a
    // NUL and anything else would pass as that address.
    if (std::any_of(rest.begin(), rest.end(), is_control)) return not_understood();
    std::string_view host;
    std::optional<std::string_view> port_text;
    if (rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return not_understood();
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return not_understood();
            port_text = after.substr(1);
        }
    } else if (is_ipv6(rest)) {
        // Tried before any colon is taken for a port mark, so an unbracketed IPv6 address is kept
        // whole and gets the default port.
        host = rest;
    } else if (const auto colon = rest.rfind(':'); colon != std::string_view::npos) {
        // Splitting at the last colon makes "a:b:c" the host "a:b", which the host check refuses.
        host = rest.substr(0, colon);
        port_text = rest.substr(colon + 1);
    } else {
        host = rest;
    }

    std::uint32_t port = kDefaultRecorderPort;
    if (port_text) {
        const auto read = read_port(*port_text);
        if (!read) return not_understood();
        port = *read;
    }
    if (host.empty() || port == 0) return not_understood();
    if (!is_ipv6(host) && !is_host_name(host)) return not_understood();
    return Address{std::string(host), static_cast<std::uint16_t>(port)};
}

}  // namespace net
