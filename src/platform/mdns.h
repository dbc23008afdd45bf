// The platform's multicast DNS service browser: browse one service type and
// hand over resolved services and removals, one event at a time, until a
// deadline.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/result.h"

namespace platform {

struct IpAddress {
    enum class Family { V4, V6 };
    Family family = Family::V4;
    // The first 4 bytes for IPv4, all 16 for IPv6, in network order.
    std::array<std::uint8_t, 16> bytes{};

    static IpAddress v4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
    static IpAddress v6(const std::array<std::uint8_t, 16>& bytes);
    // Dotted decimal, or the canonical IPv6 text (lower case, longest zero
    // run shortened); never a zone suffix.
    std::string text() const;
};

// One TXT entry: "key=value" gives a value (maybe empty), "key" alone none.
struct TxtProperty {
    std::string key;
    std::optional<std::string> value;
};

// A service whose addresses, port and TXT entries are known. The addresses
// are every one heard for it so far, in the order they came.
struct ServiceResolved {
    std::string full_name;
    std::vector<IpAddress> addresses;
    std::uint16_t port = 0;
    std::vector<TxtProperty> txt;
};

struct ServiceRemoved {
    std::string service_type;
    std::string full_name;
};

using MdnsEvent = std::variant<ServiceResolved, ServiceRemoved>;

// The DNS-SD full name of an instance: its label with '.' and '\' escaped,
// then the service type and the domain, e.g. "Front\.Desk._x._tcp.local.".
std::string service_full_name(std::string_view instance, std::string_view type, std::string_view domain);

// One browser with its own connection to the system's multicast DNS
// service. Used from one thread; events are gathered while `next_event`
// waits.
class MdnsBrowser {
public:
    // A failure is the service's own description, e.g. "Daemon not running".
    static util::Result<std::unique_ptr<MdnsBrowser>> start();
    ~MdnsBrowser();
    MdnsBrowser(const MdnsBrowser&) = delete;
    MdnsBrowser& operator=(const MdnsBrowser&) = delete;

    // `service_type` in full, e.g. "_x._tcp.local.".
    util::Result<void> browse(std::string_view service_type);
    // The next event; none once the deadline has passed or the browser's
    // event stream has closed.
    std::optional<MdnsEvent> next_event(std::chrono::steady_clock::time_point deadline);
    // Stop browsing, then let go of the service. Each only tells the local
    // daemon and never fails; a daemon that has gone away is simply left.
    void stop_browse();
    void shutdown();

    struct State;

private:
    explicit MdnsBrowser(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
