#include "local/sign_in.h"

#include "util/utf8.h"
#include "util/json.h"

namespace local {

namespace {

constexpr std::string_view kStatusPath = "/local/v1/status";
constexpr std::string_view kSignInPath = "/local/v1/sign-in";

// A certificate fingerprint in its one stored form (64 lower-case hex
// digits), or none. Separators a person or a recorder may write are dropped.
std::optional<std::string> normal_fingerprint(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\t' && c != ' ' && c != '-' && c != ':') out += c;
    out = util::ascii_lowercase(out);
    if (out.size() != 64) return std::nullopt;
    for (char c : out)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return out;
}

// What an answer of the recorder means: the record on 2xx, administrator
// only on 401 and 403, the recorder's own words otherwise.
template <class T>
std::variant<T, LocalError> judge_answer(http1::PipeResult result) {
    if (auto* error = std::get_if<LocalError>(&result)) return std::move(*error);
    const http1::HttpAnswer& answer = std::get<http1::HttpAnswer>(result);
    if (answer.status >= 200 && answer.status <= 299) {
        auto record = json::decode<T>(answer.body);
        if (!record)
            return LocalError::other("The recorder gave an answer the manager doesn't understand: " + record.error());
        return std::move(*record);
    }
    if (answer.status == 401 || answer.status == 403) return LocalError::admin_only();
    const std::string body = util::lossy_utf8(answer.body);
    return LocalError::other("The recorder said no (" + std::to_string(answer.status) +
                             "): " + std::string(util::trim_unicode_white_space(body)));
}

void record_sign_in(LocalState& state, const SignIn& answer) {
    state.session = store::Session{answer.token, answer.expires_at, answer.user.username};
    state.api_port = answer.api_port;
    state.recorder_id = answer.recorder_id;
    state.tls_fingerprint = answer.tls_fingerprint ? normal_fingerprint(*answer.tls_fingerprint) : std::nullopt;
    // A recorder that pins a certificate speaks TLS; a status read may already know better.
    if (!state.api_tls) state.api_tls = state.tls_fingerprint.has_value();
    state.denied_at.reset();
}

}  // namespace

std::optional<StatusRead> read_local_status(const LocalConfig& config, const http1::PipeOptions& pipe) {
    if (!config.manager_socket) return std::nullopt;
    auto judged = judge_answer<LocalStatus>(http1::pipe_request(*config.manager_socket, "GET", kStatusPath, pipe));
    if (auto* status = std::get_if<LocalStatus>(&judged)) return StatusRead(std::move(*status));
    return StatusRead(std::get<LocalError>(std::move(judged)));
}

util::Result<store::Session> sign_in_locally(util::Locked<LocalState>& local, const platform::Platform& platform,
                                             const http1::PipeOptions& pipe, const MonotonicNow& now) {
    const LocalConfig config = load_local_config(platform);
    if (!config.manager_socket)
        return util::fail(
            "Signing in from this computer is turned off in the recorder's settings (managerSocket: off).");

    // Held across the exchange: every other user of the local side waits for
    // the sign-in, and two sign-ins run one after the other.
    auto state = local.lock();
    auto judged = judge_answer<SignIn>(http1::pipe_request(*config.manager_socket, "POST", kSignInPath, pipe));
    if (auto* answer = std::get_if<SignIn>(&judged)) {
        record_sign_in(*state, *answer);
        return *state->session;
    }
    const LocalError& error = std::get<LocalError>(judged);
    if (error.kind == LocalError::Kind::AdminOnly) state->denied_at = now();
    return util::fail(local_error_text(error));
}

std::string local_error_text(const LocalError& error) {
    switch (error.kind) {
        case LocalError::Kind::NotRunning:
            return "The recorder isn't running on this computer.";
        case LocalError::Kind::AdminOnly:
            return "Only an administrator of this computer can sign in here. Sign in to this computer as an "
                   "administrator and try again.";
        case LocalError::Kind::Other:
            break;
    }
    return error.text;
}

}  // namespace local
