// Requests to a recorder's HTTP interface: its base address, the pinned
// client, the paths the web view may send, one request with its whole answer,
// and the one sentence a failed exchange reaches the user as.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "net/client.h"
#include "net/recorder_path.h"
#include "util/result.h"

namespace net {

// The whole answer to one request. Any status is an answer, not a failure.
struct RequestReply {
    std::uint16_t status = 0;
    // By lower-case name; a name received several times holds its values
    // in arrival order, joined by ", ".
    std::map<std::string, std::string> headers;
    std::string body;  // the bytes as received
    bool operator==(const RequestReply&) const = default;
};

// A request that got no answer: the sentence the user reads, and whether the
// recorder showed another certificate than the pinned one (the local
// recorder is recovered from that once).
struct RequestFailure {
    std::string sentence;
    bool pin_refused = false;
};

// What the user reads when a recorder shows another certificate than the pinned one.
inline constexpr std::string_view kChangedCertificate =
    "The recorder's certificate has changed since it was added, so the manager won't trust it. "
    "If you replaced its certificate, remove the recorder and add it again.";

// "{scheme}://{host}:{port}", an IPv6 host in brackets; no trailing slash.
std::string base_url(std::string_view scheme, std::string_view host, std::uint16_t port);

// A client that trusts only the certificate with this fingerprint (in any
// form normalize_fingerprint accepts), with `base`'s other settings.
util::Result<Client> pinned_client(std::string_view fingerprint, ClientBuilder base = base_client_builder());

// Sends one request and reads its whole answer. The headers "host",
// "connection", "content-length" and "transfer-encoding" are the client's
// own and are left out, in any letter case.
std::variant<RequestReply, RequestFailure> exchange(const Client& client, std::string_view base,
                                                    std::string_view method, const RecorderPath& path,
                                                    const std::map<std::string, std::string>& headers,
                                                    const std::optional<std::string>& body);
// The same, with the failure as its sentence.
util::Result<RequestReply> send_request(const Client& client, std::string_view base, std::string_view method,
                                        const RecorderPath& path, const std::map<std::string, std::string>& headers,
                                        const std::optional<std::string>& body);

// The one sentence for a failed exchange.
std::string describe_send_error(const SendError& error);

}  // namespace net
