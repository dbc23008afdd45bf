// What a browse heard, turned into the list of recorders: the rules only,
// fed with the browser's events by `browse_recorders`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discover/discovered.h"
#include "platform/mdns.h"

namespace discover {

// Recorders announce themselves under this service type.
inline constexpr std::string_view kServiceType = "_torvena-nvr._tcp.local.";

// The instance label of a full service name, unescaped:
// "Front\.Desk._torvena-nvr._tcp.local." gives "Front.Desk".
std::string instance_name(std::string_view full_name);

// The address to list a service with: the first IPv4 outside 127/8, else
// the first IPv6 outside fe80::/10, else the first of any kind.
std::optional<platform::IpAddress> choose_address(const std::vector<platform::IpAddress>& addresses);

// The value of a TXT key, looked up without regard to case; the first entry
// counts, and one without a value or not in UTF-8 reads as empty.
std::optional<std::string> txt_value(const std::vector<platform::TxtProperty>& txt, std::string_view key);

class FoundRecorders {
public:
    void resolved(const platform::ServiceResolved& service);
    void removed(const platform::ServiceRemoved& service);
    // One entry per recorder (its id, else its address and port), sorted by
    // that key.
    std::vector<Discovered> list() const;

private:
    std::map<std::string, Discovered> by_full_name_;
};

}  // namespace discover
