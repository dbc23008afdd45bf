// The HTTP client every recorder exchange goes through: connect and read
// time-outs, no redirects, the manager's user agent, streaming bodies, and
// the TLS settings of a pin or a capture. Blocking: it runs in the calling
// task's thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pin/tls_config.h"
#include "util/result.h"

namespace net {

using namespace std::chrono_literals;

inline constexpr std::string_view kUserAgent = "torvena-manager/0.1.0";
// A recorder on the network that can't even accept a connection in this time is not going to.
inline constexpr std::chrono::milliseconds kConnectTimeout = 10s;
// A busy recorder may take long to start an answer (a diagnostics bundle) or between its
// pieces, but not longer than this; a body that keeps coming is read however long it takes.
inline constexpr std::chrono::milliseconds kReadTimeout = 120s;

struct Client;

// How a client is built. A builder without `tls` checks certificates the
// ordinary way, against the public roots.
struct ClientBuilder {
    std::string user_agent;
    std::chrono::milliseconds connect_timeout = kConnectTimeout;
    // The answer's head must arrive this soon after the request starts, and
    // no longer than this may pass between two pieces of its body.
    std::chrono::milliseconds read_timeout = kReadTimeout;
    // From a request's start until its body has been read; none: unlimited.
    std::optional<std::chrono::milliseconds> total_timeout;
    std::optional<pin::TlsConfig> tls;
    // Without `tls`: the certificate authorities (a PEM file) trusted instead
    // of the system's public roots.
    std::optional<std::filesystem::path> roots;

    // The HTTP library's own text when it can't make a client.
    util::Result<Client> build() const;
};

ClientBuilder with_user_agent(ClientBuilder builder);
// The settings shared by every recorder client: 10 s to connect, 120 s to
// read, no overall limit, no redirects, the manager's user agent.
ClientBuilder base_client_builder();

struct Request {
    std::string method;  // as sent: an upper-case token
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::optional<std::string> body;
};

// An answer's status line and headers. Names are lower case; values are the
// bytes received, trimmed of surrounding blanks.
struct Head {
    std::uint16_t status = 0;
    std::string reason;  // the status line's phrase as sent; empty when there is none
    std::vector<std::pair<std::string, std::string>> headers;
};

// A failed exchange, in the shape the failure sentences are chosen by.
struct SendError {
    std::string text;                 // the failure itself
    std::vector<std::string> causes;  // what led to it, outermost first
    bool connect = false;             // it failed while connecting
    bool timeout = false;             // a time-out, of ours or of the system's
    bool pin_refused = false;         // the certificate's verifier refused the certificate shown
};

// Answers false to stop reading: the exchange then ends without a failure.
using HeadSink = std::function<bool(const Head&)>;
using PieceSink = std::function<bool(std::string_view)>;

struct Client {
    // Sends `request`, hands over the head once and then the body piece by
    // piece as it arrives. Requests on one client take turns and share its
    // connections. A header that would break the request (a name that is
    // not a token, a value with a control character) is refused unsent.
    std::optional<SendError> send(const Request& request, const HeadSink& on_head, const PieceSink& on_piece) const;

    struct State;
    ClientBuilder settings;
    std::shared_ptr<State> state;
};

}  // namespace net
