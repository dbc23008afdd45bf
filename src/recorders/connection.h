// From a recorder id ("local" or a saved recorder's id) to a ready
// connection, and requests over it with the session's bearer token. The
// local recorder is signed in to over its socket when no usable session is
// at hand, and recovered once from a changed certificate or a refused session.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "http1/pipe_request.h"
#include "application/app_state.h"
#include "net/client.h"
#include "net/recorder_request.h"
#include "platform/platform.h"
#include "util/result.h"

namespace recorders {

// A refusal as administrator-only blocks new sign-ins that nobody asked for
// this long: the account won't change its mind every 30 s.
inline constexpr auto kAdminRetryAfter = std::chrono::seconds(3600);

// What the connection logic needs besides the state; tests swap the clocks.
struct RecorderAccess {
    application::AppState& state;
    const platform::Platform& platform;
    http1::PipeOptions pipe = http1::default_pipe_options();
    std::function<std::chrono::steady_clock::time_point()> monotonic = std::chrono::steady_clock::now;
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
};

struct Connection {
    std::string base_url;
    net::Client client;
    std::optional<std::string> token;
    bool local = false;
};

using Headers = std::map<std::string, std::string>;

// On `sign_in_if_needed`, the local recorder is signed in to whenever it has
// no usable session, even soon after an administrator-only refusal.
util::Result<Connection> recorder_connection(RecorderAccess& access, const std::string& id, bool sign_in_if_needed);

// The caller's own authorization header, in any letter case, wins.
Headers with_bearer(const Headers& headers, const std::optional<std::string>& token);

util::Result<net::RequestReply> send_to_recorder(RecorderAccess& access, const std::string& id, std::string_view method,
                                                 const net::RecorderPath& path, const Headers& headers,
                                                 const std::optional<std::string>& body, bool sign_in_if_needed);

// The body of a 2xx answer to a GET, or the sentence for any other status.
util::Result<std::string> recorder_get(RecorderAccess& access, const std::string& id, const net::RecorderPath& path,
                                       bool sign_in_if_needed);

// Where the recorder's console opens in the browser; never signs in and
// never contacts the recorder.
util::Result<std::string> console_url(RecorderAccess& access, const std::string& id);

}  // namespace recorders
