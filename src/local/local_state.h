// What the manager knows of the recorder on this computer; memory only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "store/session.h"

namespace local {

struct LocalState {
    std::optional<store::Session> session;
    std::optional<std::string> tls_fingerprint;  // the pin of its HTTPS interface
    std::optional<std::string> recorder_id;
    std::optional<std::chrono::steady_clock::time_point> denied_at;  // last administrator-only refusal
    std::optional<std::uint16_t> api_port;
    std::optional<bool> api_tls;
};

}  // namespace local
