// The two exchanges with the recorder on this computer over its socket: the
// status read, and the sign-in that grants a session without a password to
// an account the recorder accepts there.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "http1/pipe_request.h"
#include "local/local_config.h"
#include "local/local_records.h"
#include "local/local_state.h"
#include "store/session.h"
#include "util/locked.h"
#include "util/result.h"

namespace local {

using http1::LocalError;
using StatusRead = std::variant<LocalStatus, LocalError>;
using MonotonicNow = std::function<std::chrono::steady_clock::time_point()>;

// The recorder's status, or none when its settings turn the socket off.
// Takes no lock and changes nothing.
std::optional<StatusRead> read_local_status(const LocalConfig& config, const http1::PipeOptions& pipe);

// Signs in over the socket named by the recorder's settings and records what
// it learns in `local`. Holds `local`'s lock for the whole exchange, so the
// caller must not hold it. `now` reads the monotonic clock for `denied_at`.
util::Result<store::Session> sign_in_locally(util::Locked<LocalState>& local, const platform::Platform& platform,
                                             const http1::PipeOptions& pipe,
                                             const MonotonicNow& now = std::chrono::steady_clock::now);

// The sentence a user reads for `error`.
std::string local_error_text(const LocalError& error);

}  // namespace local
