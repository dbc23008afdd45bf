// A first look at a typed address before anything is trusted: who answers
// there, and which certificate it showed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/client.h"
#include "util/json.h"
#include "util/result.h"

namespace net {

// A new address is allowed this long per request, connecting included: the
// user is waiting in front of the add dialog.
inline constexpr std::chrono::milliseconds kProbeRequestLimit = 15s;

struct Probe {
    std::string host;
    std::uint16_t port = 0;
    std::string recorder_id;  // empty when the recorder gave none
    std::string version;      // never empty
    bool setup_required = false;
    std::string fingerprint;  // of the certificate presented during the probe
    bool operator==(const Probe&) const = default;
};

// A recorder's answer to /v1/system/info.
struct SystemInfo {
    std::string recorder_id;
    std::string version;
    bool setup_required = false;

    static constexpr std::string_view json_name = "SystemInfo";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("recorder_id", self.recorder_id, json::kDefaulted);
        v("version", self.version, json::kDefaulted);
        v("setup_required", self.setup_required, json::kDefaulted);
    }
};

// A recorder's answer to /v1/system/setup-status.
struct SetupStatus {
    bool setup_required = false;

    static constexpr std::string_view json_name = "SetupStatus";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("setup_required", self.setup_required, json::kDefaulted);
    }
};

// The probe's client settings: the base ones with a limit per whole request.
ClientBuilder probe_client_builder();

// Asks the recorder at host:port who it is over HTTPS, accepting whatever
// certificate it shows and recording its fingerprint. Only two anonymous
// GET requests travel over that untrusted connection. `base` is for tests.
util::Result<Probe> probe_recorder(std::string_view host, std::uint16_t port,
                                   ClientBuilder base = probe_client_builder());

}  // namespace net
