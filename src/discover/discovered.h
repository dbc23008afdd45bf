// One recorder heard on the local network, as the `discover` command
// answers it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace discover {

struct Discovered {
    std::string name;
    std::string address;
    std::uint16_t port = 0;
    std::optional<std::string> recorder_id;
    std::optional<std::string> version;
    std::optional<std::string> setup;  // "required" or "complete"

    bool operator==(const Discovered&) const = default;

    static constexpr std::string_view json_name = "Discovered";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("name", s.name);
        v("address", s.address);
        v("port", s.port);
        v("recorder_id", s.recorder_id);
        v("version", s.version);
        v("setup", s.setup);
    }
};

}  // namespace discover
